#include "scenes/menu/PauseMenuRig.h"

#include "flow/FPSController.h"
#include "flow/PauseKeys.h"
#include "flow/PauseMenu.h"
#include "flow/SoundOptions.h"
#include <string>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "player/FirstPersonController2.h"
#include "player/Player.h"
#include "scenes/common/PlayerRig.h"
#include "scenes/common/PadFocus.h"
#include "scenes/common/UiKit.h"
#include "scenes/menu/KeyBindingsRig.h"
#include "scenes/menu/OptionsPanel.h"
#include "scenes/menu/TouchLayoutRig.h"
#include "weapons/Aimbot.h"
#include "zombies/PowerUpImageScript.h"

using namespace platform;
using namespace scenes::ui;

namespace scenes {

namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};

// Reuses the volume the scene made, so its effects keep their values. If the named object is
// missing or has no volume on it, a new object is created.
PostProcessVolume* SceneVolume(Engine& e) {
  if (GameObject* go = e.Find("PostProcess"))
    if (auto* v = go->GetComponent<PostProcessVolume>()) return v;
  return e.CreateGameObject("PostProcess")->AddComponent<PostProcessVolume>();
}

std::string Percent(float v) { return std::to_string(static_cast<int>(v * 100.0f + 0.5f)) + "%"; }

std::string OneDecimal(float v) {
  const int tenths = static_cast<int>(v * 10.0f + 0.5f);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

void GraphicsTab(Engine& e, OptionsPanel& panel, PauseMenu* pm, Camera* camera, PostProcessVolume* volume) {
  Transform* gt = &panel.AddTab("Graphics")->transform;
  pm->graphics = gt->gameObject;
  RenderSettings& settings = e.Service<RenderSettings>();
  auto [norm, low] = MakeChoice(e, gt, "Quality", "Quality", panel.NextRow(0), "Normal", "Low", true, pm, "normalt",
                                "lowt");
  pm->norm = norm;
  pm->low = low;
  // The same range the command line takes (--render-scale 0.25 to 2).
  pm->sfr = MakeSlider(e, gt, "RenderScale", "Render scale (%)", panel.NextRow(0), 0.25f, 2.0f, settings.renderScale,
                       pm, "ChangeResolution");
  pm->text = SliderValueText(pm->sfr.get());
  pm->text->text = std::to_string(RenderScalePercent(settings.renderScale));
  pm->aat = MakeToggle(e, gt, "AntiAliasing", "Anti-aliasing", panel.NextRow(0),
                       camera->antialiasing != AntialiasingMode::None, pm, "ChangeAntiAliasing");
  Text* note = MakeText(e, gt, "QualityNote", "Low quality: no shadows,\nno anti-aliasing", {0.5f, 1.0f},
                        panel.NextRow(0), {kRowWidth, kRowHeight}, 24, TextAnchor::MiddleCenter, kAccent);
  pm->qualityNote = note->gameObject;
  MakeToggle(e, gt, "Bloom", "Bloom", panel.NextRow(1), volume->bloom.active, pm, "blo");
  MakeToggle(e, gt, "MotionBlur", "Motion blur", panel.NextRow(1), volume->motionBlur.active, pm, "blu");
  pm->lightEnabler = MakeToggle(e, gt, "Lights", "Real-time lights and shadows", panel.NextRow(1),
                                !pm->lightContainer || pm->lightContainer->ActiveSelf(), pm, "RealLights");
  pm->rpb = MakeToggle(e, gt, "Reflections", "Reflections", panel.NextRow(1), true, pm, "reflections");
}

void ControlsTab(Engine& e, OptionsPanel& panel, PauseMenu* pm, PlayerRig& rig, Transform* root, GameObject* options) {
  Transform* ct = &panel.AddTab("Controls")->transform;
  pm->control = ct->gameObject;
  pm->aimAssist = MakeToggle(e, ct, "AimAssist", "Aim assist", panel.NextRow(0), !pm->aimbot || pm->aimbot->IsEnabled(),
                             pm, "SetAimbot");
  const float hip = rig.look ? rig.look->hipcameraSensitivity : 9.0f;
  pm->hipSen = MakeSlider(e, ct, "LookSensitivity", "Look sensitivity", panel.NextRow(0), 1.0f, 20.0f, hip, nullptr,
                          nullptr, OneDecimal);
  pm->adsSen = MakeSlider(e, ct, "AimSensitivity", "Aiming sensitivity", panel.NextRow(0), 0.5f, 20.0f, hip * 0.5f,
                          nullptr, nullptr, OneDecimal);
  // Every key and pad button, as bound, in the right column; a click on one rebinds it.
  BuildKeyBindings(e, ct, OptionsPanel::ColumnX(1));
  // The touch controls' places, sizes and opacity, in an editor of their own.
  if (rig.touchControls) BuildTouchLayoutEditor(e, rig, root, options, ct, panel.NextRow(0));
}

void SoundTab(Engine& e, OptionsPanel& panel, GameObject* holder) {
  Transform* st = &panel.AddTab("Sound")->transform;
  auto* sound = holder->AddComponent<SoundOptions>();
  sound->master = MakeSlider(e, st, "MasterVolume", "Master volume", panel.NextRow(0), 0.0f, 1.0f, 1.0f, sound,
                             "SetVolumes", Percent);
  sound->music = MakeSlider(e, st, "MusicVolume", "Music", panel.NextRow(0), 0.0f, 1.0f, 1.0f, sound, "SetVolumes",
                            Percent);
  sound->effects = MakeSlider(e, st, "EffectsVolume", "Effects", panel.NextRow(0), 0.0f, 1.0f, 1.0f, sound,
                              "SetVolumes", Percent);
}

}  // namespace

PauseMenu* BuildPauseMenu(Engine& e, PlayerRig& rig) {
  auto* pm = rig.body->AddComponent<PauseMenu>();
  rig.body->AddComponent<PauseKeys>()->menu = pm;
  PostProcessVolume* volume = SceneVolume(e);
  // The effects the settings flip must exist on the volume; they start as the scene set them.
  pm->volume = volume;
  pm->cameraData = rig.camera;
  pm->cam = rig.camera;
  pm->aimbot = rig.body->GetComponent<Aimbot>();
  pm->buttonCanvas = rig.canvas;
  // The insta-kill's skull on the HUD stops with the game.
  if (Transform* icon = rig.canvas->transform.Find("SkullImage"))
    pm->skullAnim = icon->gameObject->GetComponent<PowerUpImageScript>();
  pm->textCanvas = rig.player ? rig.player->texts : nullptr;
  GameObject* lights = e.Find("Lights");
  pm->lightContainer = lights ? lights : e.Find("Sun");
  for (ReflectionProbe* p : e.FindObjectsOfType<ReflectionProbe>(true)) pm->reflectionProbes.emplace_back(p);

  // On the HUD: the pause button at the top and the frame counter below it.
  Transform* hud = &rig.canvas->transform;
  MakeButton(e, rig.touchControls ? &rig.touchControls->transform : hud, "PauseButton", "II", {0.5f, 1.0f}, {0, -16},
             {100, 100}, pm, "Pause", 32);
  // The counter sits on the HUD canvas itself, beside the game's texts.
  Text* counter = MakeText(e, hud, "FPSText", "FPS: ", {0.5f, 1.0f}, {0, -122}, {200, 34}, 24, TextAnchor::MiddleCenter,
                           Color{0.8f, 0.9f, 0.8f, 1});
  auto* fps = counter->gameObject->AddComponent<FPSController>();
  fps->text = counter;
  pm->fps = fps;

  Canvas* canvas = MakeCanvas(e, "PauseCanvas", 20);
  Transform* root = &canvas->gameObject->transform;

  GameObject* panel = MakeBackdrop(e, root, "PausePanel", Color{0, 0, 0, 0.6f});
  Transform* pt = &panel->transform;
  MakeText(e, pt, "Title", "PAUSED", kCentre, {0, 250}, {600, 100}, 72, TextAnchor::MiddleCenter, kAccent);
  // A finger's gap (16 units) between the rows, so a tap meant for one never lands on its neighbour.
  MakeButton(e, pt, "ContinueButton", "Continue", kCentre, {0, 130}, {380, kRowHeight}, pm, "Continue", 36);
  MakeButton(e, pt, "OptionsButton", "Options", kCentre, {0, 18}, {380, kRowHeight}, pm, "ShowOptionsPanel", 36);
  MakeButton(e, pt, "MainMenuButton", "Main menu", kCentre, {0, -94}, {380, kRowHeight}, pm, "MainMenu", 36);
  // A browser page cannot close itself: there the way out is the main menu.
  if (e.Service<Application>().canQuit)
    MakeButton(e, pt, "ExitButton", "Exit", kCentre, {0, -206}, {380, kRowHeight}, pm, "Exit", 36);
  panel->SetActive(false);
  pm->Panel = panel;

  // Modal: a full-screen backdrop takes every tap outside the box. Nothing of the HUD lies behind
  // (the pause hides it), only the frozen view, which shows faintly so a setting's effect can be seen.
  GameObject* options = MakeBackdrop(e, root, "OptionsPanel", Color{0, 0, 0, 0.3f});
  GameObject* box = MakePanel(e, &options->transform, "OptionsBox", kCentre, {0, 0}, {1180, 700},
                              Color{0.06f, 0.05f, 0.05f, 0.88f});
  Transform* bt = &box->transform;
  OptionsPanel layout(e, bt);
  GraphicsTab(e, layout, pm, rig.camera, volume);
  ControlsTab(e, layout, pm, rig, root, options);
  SoundTab(e, layout, options);
  MakeButton(e, bt, "BackButton", "Back", {0, 0}, {24, 24}, {200, kRowHeight}, pm, "HideOptionsPanel", 30);
  options->SetActive(false);
  pm->OptionsPanel = options;
  AddPadFocus(e, canvas->gameObject);
  return pm;
}

}  // namespace scenes

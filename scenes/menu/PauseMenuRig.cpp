#include "scenes/menu/PauseMenuRig.h"

#include "flow/FPSController.h"
#include "flow/PauseKeys.h"
#include "flow/PauseMenu.h"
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
#include "scenes/common/UiKit.h"
#include "scenes/menu/KeyBindingsRig.h"
#include "weapons/Aimbot.h"

using namespace platform;
using namespace scenes::ui;

namespace scenes {

namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};

PostProcessVolume* SceneVolume(Engine& e) {
  if (GameObject* go = e.Find("PostProcess"))
    if (auto* v = go->GetComponent<PostProcessVolume>()) return v;
  return e.CreateGameObject("PostProcess")->AddComponent<PostProcessVolume>();
}

// A tab's page, between the tab buttons and the back button. It lights its own tab button up with
// a face that lets taps through to the button below.
GameObject* Tab(Engine& e, Transform* parent, const char* name, float buttonX) {
  GameObject* go = e.CreateGameObject(name, parent);
  auto* r = go->AddComponent<UIRect>();
  r->Stretch();
  r->sizeDelta = {0, -200};
  GameObject* face = e.CreateGameObject("SelectedTab", &go->transform);
  Place(face, {0.5f, 1.0f}, {buttonX, 80}, {280, 70});
  auto* img = face->AddComponent<Image>();
  img->sprite = "rounded";
  img->color = kAccent;
  img->raycastTarget = false;
  MakeText(e, &face->transform, "Label", name, kCentre, {0, 0}, {280, 70}, 30, TextAnchor::MiddleCenter,
           Color{0.15f, 0.05f, 0.02f, 1});
  return go;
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
  MakeText(e, pt, "Title", "PAUSED", kCentre, {0, 200}, {600, 100}, 72, TextAnchor::MiddleCenter, kAccent);
  MakeButton(e, pt, "ContinueButton", "Continue", kCentre, {0, 60}, {380, 86}, pm, "Continue", 36);
  MakeButton(e, pt, "OptionsButton", "Options", kCentre, {0, -50}, {380, 86}, pm, "ShowOptionsPanel", 36);
  MakeButton(e, pt, "ExitButton", "Exit", kCentre, {0, -160}, {380, 86}, pm, "Exit", 36);
  panel->SetActive(false);
  pm->Panel = panel;

  GameObject* options = MakeBackdrop(e, root, "OptionsPanel", Color{0, 0, 0, 0.0f});
  // See-through, so the picture behind shows what a setting changes.
  GameObject* box = MakePanel(e, &options->transform, "OptionsBox", kCentre, {0, 0}, {1140, 660},
                              Color{0.06f, 0.05f, 0.05f, 0.72f});
  Transform* bt = &box->transform;
  MakeButton(e, bt, "GraphicsTab", "Graphics", {0.5f, 1.0f}, {-150, -20}, {280, 70}, pm, "ShowGraphicsSettings", 30);
  MakeButton(e, bt, "ControlsTab", "Controls", {0.5f, 1.0f}, {150, -20}, {280, 70}, pm, "ShowControlSettings", 30);
  MakeButton(e, bt, "BackButton", "Back", {0, 0}, {24, 24}, {180, 64}, pm, "HideOptionsPanel", 28);

  RenderSettings& settings = e.Service<RenderSettings>();
  GameObject* graphics = Tab(e, bt, "Graphics", -150);
  Transform* gt = &graphics->transform;
  const float left = -280.0f, right = 280.0f;
  pm->norm = MakeToggle(e, gt, "NormalQuality", "Normal quality", {left, -10}, true, pm, "normalt");
  pm->low = MakeToggle(e, gt, "LowQuality", "Low quality", {left, -74}, false, pm, "lowt");
  pm->sfr = MakeSlider(e, gt, "RenderScale", "Render scale (%)", {left, -140}, 0.5f, 2.0f, settings.renderScale, pm,
                       "ChangeResolution");
  pm->text = MakeText(e, pm->sfr->transform->Parent(), "Value",
                      std::to_string(RenderScalePercent(settings.renderScale)), {1.0f, 0.0f}, {-8, 6}, {70, 36}, 26,
                      TextAnchor::MiddleRight, kAccent);
  pm->aat = MakeToggle(e, gt, "AntiAliasing", "Anti-aliasing", {left, -236},
                       rig.camera->antialiasing != AntialiasingMode::None, pm, "ChangeAntiAliasing");
  MakeToggle(e, gt, "Bloom", "Bloom", {right, -10}, volume->bloom.active, pm, "blo");
  MakeToggle(e, gt, "MotionBlur", "Motion blur", {right, -74}, volume->motionBlur.active, pm, "blu");
  pm->lightEnabler = MakeToggle(e, gt, "Lights", "Real-time lights and shadows", {right, -138},
                                !pm->lightContainer || pm->lightContainer->ActiveSelf(), pm, "RealLights");
  pm->rpb = MakeToggle(e, gt, "Reflections", "Reflections", {right, -202}, true, pm, "reflections");

  GameObject* controls = Tab(e, bt, "Controls", 150);
  Transform* ct = &controls->transform;
  pm->aimAssist = MakeToggle(e, ct, "AimAssist", "Aim assist", {left, -10}, !pm->aimbot || pm->aimbot->IsEnabled(),
                             pm, "SetAimbot");
  const float hip = rig.look ? rig.look->hipcameraSensitivity : 9.0f;
  pm->hipSen = MakeSlider(e, ct, "LookSensitivity", "Look sensitivity", {left, -80}, 1.0f, 20.0f, hip, nullptr, nullptr);
  pm->adsSen = MakeSlider(e, ct, "AimSensitivity", "Aiming look sensitivity", {left, -176}, 0.5f, 20.0f, hip * 0.5f,
                          nullptr, nullptr);
  // Every key and pad button, as bound; a click on one rebinds it.
  BuildKeyBindings(e, ct, right);
  controls->SetActive(false);
  pm->graphics = graphics;
  pm->control = controls;
  options->SetActive(false);
  pm->OptionsPanel = options;
  return pm;
}

}  // namespace scenes

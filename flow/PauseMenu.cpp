/*
 * Freezes and resumes the game, and lets the options panel change render, light and control
 * settings meanwhile. Pause and Continue mirror each other over sounds, panels, clock, frame rate,
 * cursor and paused_. The option handlers write straight to the render settings, camera and
 * post-processing volume, and ShowQualityLimits brings the shadow and anti-aliasing toggles in
 * line with the quality level. Start must run before the bloom and blur handlers can do anything,
 * since it fetches the overrides they flip.
 */
#include "flow/PauseMenu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/FPSController.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "player/FirstPersonController2.h"
#include "weapons/Aimbot.h"

using namespace platform;

namespace {

void Show(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// The target is known only as a Component, so the operation is bound by its name at each call.
void CallByName(const Ref<Component>& target, const char* op, Log& log) {
  if (!target) return;
  BindOperation(target.get(), op, log).Invoke();
}

// The frame-rate target while paused: the menu needs little and the phone stays cool.
constexpr int kPausedFrameRate = 20;

}  // namespace

int RenderScalePercent(float scale) {
  // Rounding matters for floats just under a whole percent: 0.7f is about 0.69999999, so floor
  // gives 69, the fraction is close to 1 and the result is 70.
  double percent = std::clamp(static_cast<double>(scale) * 100.0, 0.0, 150.0);
  // Halves go to the even neighbour (62.5 -> 62, 87.5 -> 88), whatever rounding mode is in force.
  double down = std::floor(percent);
  double frac = percent - down;
  if (frac > 0.5 || (frac == 0.5 && std::fmod(down, 2.0) != 0.0)) down += 1.0;
  return static_cast<int>(down);
}

// Members are listed by hand, so a new field is copied only if added here. paused_ goes back to
// false and hiddenSeen_ to 0, while bloom and blur stay null until Start takes them from volume.
PauseMenu::PauseMenu(const PauseMenu& o)
    : Behaviour(o),
      skullAnim(o.skullAnim),
      urp(o.urp),
      aimbot(o.aimbot),
      Panel(o.Panel),
      OptionsPanel(o.OptionsPanel),
      textCanvas(o.textCanvas),
      buttonCanvas(o.buttonCanvas),
      graphics(o.graphics),
      control(o.control),
      lightContainer(o.lightContainer),
      reflectionProbes(o.reflectionProbes),
      cam(o.cam),
      volume(o.volume),
      cameraData(o.cameraData),
      aat(o.aat),
      rpb(o.rpb),
      low(o.low),
      norm(o.norm),
      aimAssist(o.aimAssist),
      lightEnabler(o.lightEnabler),
      fps(o.fps),
      fps2(o.fps2),
      sfr(o.sfr),
      text(o.text),
      hipSen(o.hipSen),
      adsSen(o.adsSen),
      valorInt(o.valorInt),
      qualityNote(o.qualityNote) {}

RenderSettings& PauseMenu::Settings() { return urp ? *urp : engine->Service<RenderSettings>(); }

void PauseMenu::Start() {
  Settings().SetQualityLevel(0);
  ShowQualityLimits();
  fps2 = gameObject->GetComponent<FirstPersonController2>();
  if (fps2) {
    // The sliders take the controller's values first, because FixedUpdate copies the other way and
    // would otherwise overwrite the controller with the sliders' initial positions.
    if (hipSen) hipSen->SetValue(fps2->hipcameraSensitivity);
    if (adsSen) adsSen->SetValue(fps2->adsCameraSensitivity);
  }
  bloom = volume ? &volume->bloom : nullptr;
  blur = volume ? &volume->motionBlur : nullptr;
}

void PauseMenu::OnEnable() {
  // Trips out of sight while the player's body was hidden (dead) are over by now.
  hiddenSeen_ = engine->Service<Application>().TimesHidden();
}

void PauseMenu::Update() {
  // A player who puts the game out of sight comes back to it paused, not to a lost fight; over the
  // death camera's screens (no HUD) there is nothing to pause.
  const long hidden = engine->Service<Application>().TimesHidden();
  if (hidden == hiddenSeen_) return;
  // The count is taken over even when no pause follows, so a trip out of sight behind the death
  // screens does not pause the game once the HUD is back.
  hiddenSeen_ = hidden;
  if (!paused_ && (!buttonCanvas || buttonCanvas->ActiveInHierarchy())) Pause();
}

// The sliders own the sensitivities: a value written to fps2 elsewhere lasts only until the next
// step if its slider is set.
void PauseMenu::FixedUpdate() {
  if (!fps2) return;
  if (hipSen) fps2->hipcameraSensitivity = hipSen->Value();
  if (adsSen) fps2->adsCameraSensitivity = adsSen->Value();
}

void PauseMenu::OnDestroy() {
  // MainMenu leaves paused_ set, so the cursor request, which belongs to the application and not
  // the map, is withdrawn here.
  if (paused_) engine->Service<Application>().wantsCursor = false;
}

void PauseMenu::GuardarEstadosAudioSources() {
  audioSourceStates.clear();
  for (AudioSource* s : engine->FindObjectsOfType<AudioSource>()) audioSourceStates.emplace_back(s, s->IsPlaying());
}

void PauseMenu::PausarAudioSources() {
  for (auto& [source, wasPlaying] : audioSourceStates)
    if (source && source->IsPlaying()) source->Pause();
}

void PauseMenu::RestaurarEstadosAudioSources() {
  for (auto& [source, wasPlaying] : audioSourceStates) {
    // Only differences are acted on: recorded playing but now silent is played, recorded silent
    // but started during the pause is paused.
    if (!source || source->IsPlaying() == wasPlaying) continue;
    if (wasPlaying) {
      source->Play();
    } else {
      source->Pause();
    }
  }
}

void PauseMenu::ReanudarAudioSources() {
  for (auto& [source, wasPlaying] : audioSourceStates)
    if (source && wasPlaying && source->IsPlaying()) source->UnPause();
}

// Expects the game to be running: the snapshot must be taken while sounds still play, and a second
// call would record the silenced sources as not playing.
void PauseMenu::Pause() {
  GuardarEstadosAudioSources();
  PausarAudioSources();
  if (EventSystem* es = EventSystem::Current(*engine)) es->ReleaseAllUnder(buttonCanvas.get());
  Show(Panel, true);
  CallByName(skullAnim, "PauseAnimation", engine->log);
  Show(OptionsPanel, false);
  Show(buttonCanvas, false);
  Show(textCanvas, false);
  engine->time.timeScale = 0.0f;
  if (fps) {
    fps->TargetFrameRate = kPausedFrameRate;
    engine->Service<Application>().targetFrameRate = kPausedFrameRate;
  }
  engine->Service<Application>().wantsCursor = true;
  paused_ = true;
}

void PauseMenu::Continue() {
  engine->time.timeScale = 1.0f;
  Show(Panel, false);
  Show(OptionsPanel, false);
  Show(buttonCanvas, true);
  Show(textCanvas, true);
  if (fps) {
    fps->TargetFrameRate = fps->fr;
    // A fr of 60 gives 60; zero or less is passed to the application as -1, while fps keeps the
    // raw number.
    engine->Service<Application>().targetFrameRate = fps->fr > 0 ? fps->fr : -1;
  }
  CallByName(skullAnim, "ResumeAnimation", engine->log);
  // Restoring comes first, because ReanudarAudioSources only touches sources that are already
  // playing again.
  RestaurarEstadosAudioSources();
  ReanudarAudioSources();
  engine->Service<Application>().wantsCursor = false;
  paused_ = false;
}

void PauseMenu::ShowOptionsPanel() {
  Show(Panel, false);
  Show(OptionsPanel, true);
  // The scale may have been chosen since (the command line, the web page's own choice): show it.
  if (sfr) {
    // Set without notification, since running ChangeResolution here would mark the scale as chosen
    // by the player.
    sfr->SetValueWithoutNotify(Settings().renderScale);
    valorInt = RenderScalePercent(Settings().renderScale);
    if (text) text->text = std::to_string(valorInt);
  }
  ShowQualityLimits();
}

void PauseMenu::HideOptionsPanel() {
  Show(Panel, true);
  Show(OptionsPanel, false);
}

void PauseMenu::ShowGraphicsSettings() {
  Show(control, false);
  Show(graphics, true);
}

void PauseMenu::ShowControlSettings() {
  Show(control, true);
  Show(graphics, false);
}

void PauseMenu::Sensitivity() {
  if (hipSen) hipSen->gameObject->SetActive(true);
}

void PauseMenu::SetAimbot() {
  if (aimbot && aimAssist) aimbot->SetEnabled(aimAssist->IsOn());
}

// lowt and normalt keep the two toggles opposite. Turning low off switches norm on and hands over
// to normalt, which finds norm on, sets level 0 and goes no further, so the calls do not circle.
void PauseMenu::lowt() {
  if (!low || !norm) return;
  if (low->IsOn()) {
    norm->SetIsOn(false);
    Settings().SetQualityLevel(1);
    ShowQualityLimits();
  } else {
    norm->SetIsOn(true);
    normalt();
  }
}

void PauseMenu::normalt() {
  if (!low || !norm) return;
  if (norm->IsOn()) {
    low->SetIsOn(false);
    Settings().SetQualityLevel(0);
    ShowQualityLimits();
  } else {
    low->SetIsOn(true);
    lowt();
  }
}

void PauseMenu::ShowQualityLimits() {
  // A level without shadows or multisampling overrides those settings: their toggles read off and
  // take no taps while it lasts, and read the player's own choice again after.
  const QualityLevel& q = Settings().Quality();
  const bool shadows = q.shadows, aa = q.antiAliasingSamples > 0;
  if (lightEnabler) {
    lightEnabler->interactable = shadows;
    // A missing container or camera counts as on here, while the anti-aliasing toggle below reads
    // off without a camera. Not notifying keeps RealLights from taking a forced off as the
    // player's choice.
    lightEnabler->SetIsOnWithoutNotify(shadows && (!lightContainer || lightContainer->ActiveSelf()) &&
                                       (!cameraData || cameraData->renderShadows));
  }
  if (aat) {
    aat->interactable = aa;
    aat->SetIsOnWithoutNotify(aa && cameraData && cameraData->antialiasing != AntialiasingMode::None);
  }
  Show(qualityNote, !shadows || !aa);
}

void PauseMenu::ChangeResolution() {
  if (!sfr) return;
  Settings().renderScale = sfr->Value();
  Settings().renderScaleChosen = true;
  valorInt = RenderScalePercent(sfr->Value());
  if (text) text->text = std::to_string(valorInt);
}

// Switches the volume off once bloom, blur and anti-aliasing are all off; with bloom off but blur
// still active it stays on. Switching it on is left to the handlers.
void PauseMenu::PostRenderer() {
  const bool blurOn = blur && blur->active;
  const bool bloomOn = bloom && bloom->active;
  const bool aaOn = cameraData && cameraData->antialiasing != AntialiasingMode::None;
  if (!blurOn && !bloomOn && !aaOn && volume) volume->SetEnabled(false);
}

void PauseMenu::blo() {
  if (!bloom || !volume) return;
  const bool was = bloom->active;
  // Flipped before PostRenderer runs, because that reads the new state to decide whether the
  // volume is still needed.
  bloom->active = !was;
  if (was) {
    PostRenderer();
  } else {
    volume->SetEnabled(true);
  }
}

void PauseMenu::blu() {
  if (!blur || !volume) return;
  const bool was = blur->active;
  blur->active = !was;
  if (was) {
    PostRenderer();
  } else {
    volume->SetEnabled(true);
  }
}

void PauseMenu::ChangeAntiAliasing() {
  if (!aat || !cameraData) return;
  if (aat->IsOn()) {
    cameraData->antialiasing = AntialiasingMode::SubpixelMorphological;
    if (volume) volume->SetEnabled(true);
  } else {
    cameraData->antialiasing = AntialiasingMode::None;
    PostRenderer();
  }
}

// Writes the two states ShowQualityLimits reads back, the container's activity and the camera's
// shadow flag, so the toggle can be rebuilt after a level without shadows.
void PauseMenu::RealLights() {
  if (!lightEnabler) return;
  if (lightEnabler->IsOn()) {
    Show(lightContainer, true);
    if (cameraData) cameraData->renderShadows = true;
    engine->log.Info("luces encendidas");
  } else {
    if (cameraData) cameraData->renderShadows = false;
    Show(lightContainer, false);
    engine->log.Info("luces apagadas");
  }
}

void PauseMenu::reflections() {
  if (!rpb) return;
  for (const Ref<ReflectionProbe>& p : reflectionProbes)
    if (p) p->gameObject->SetActive(rpb->IsOn());
}

void PauseMenu::Exit() { engine->Service<Application>().Quit(); }

void PauseMenu::MainMenu() {
  // The map goes with its sounds and panels; what outlives it is the clock and the frame rate.
  engine->time.timeScale = 1.0f;
  if (fps) engine->Service<Application>().targetFrameRate = fps->fr > 0 ? fps->fr : -1;
  engine->LoadScene("Menu");
}

const OperationTable* PauseMenu::Operations() const {
  // Built on the first call and shared by all instances. Callers bind by these strings, so
  // renaming one breaks them even though the code still compiles.
  static const OperationTable table = OperationTable::Of<PauseMenu>({
      {"Pause", &PauseMenu::Pause},
      {"Continue", &PauseMenu::Continue},
      {"ShowOptionsPanel", &PauseMenu::ShowOptionsPanel},
      {"HideOptionsPanel", &PauseMenu::HideOptionsPanel},
      {"ShowGraphicsSettings", &PauseMenu::ShowGraphicsSettings},
      {"ShowControlSettings", &PauseMenu::ShowControlSettings},
      {"Sensitivity", &PauseMenu::Sensitivity},
      {"SetAimbot", &PauseMenu::SetAimbot},
      {"lowt", &PauseMenu::lowt},
      {"normalt", &PauseMenu::normalt},
      {"ChangeResolution", &PauseMenu::ChangeResolution},
      {"ChangeAntiAliasing", &PauseMenu::ChangeAntiAliasing},
      {"blo", &PauseMenu::blo},
      {"blu", &PauseMenu::blu},
      {"RealLights", &PauseMenu::RealLights},
      {"reflections", &PauseMenu::reflections},
      {"Exit", &PauseMenu::Exit},
      {"MainMenu", &PauseMenu::MainMenu},
  });
  return &table;
}

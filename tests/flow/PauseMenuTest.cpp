#include <gtest/gtest.h>

#include <string>

#include "flow/CountLightsInChildren.h"
#include "flow/FPSController.h"
#include "flow/PauseMenu.h"
#include "flow/SoundOptions.h"
#include "flow/ReflectionProbeController.h"
#include "platform/app/Application.h"
#include "platform/anim/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"
#include "player/FirstPersonController2.h"
#include "player/Player.h"
#include "scenes/SceneList.h"
#include "scenes/common/UiKit.h"
#include "tests/support/PlayerScene.h"
#include "weapons/Aimbot.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "zombies/PowerUpImageScript.h"

using namespace platform;
using testing_support::PlayerScene;

namespace {

// The source belongs to the new game object, so the returned pointer is good only while the scene
// keeps that object. The clip is named after the object, for example "Music-clip".
AudioSource* Source(Engine& e, const char* name, bool loop) {
  auto* s = e.CreateGameObject(name)->AddComponent<AudioSource>(
      SoundSynth::Tone(220.0f, 3.0f).ToClip(std::string(name) + "-clip"));
  s->loop = loop;
  return s;
}

// The object must exist and carry a UIRect, since neither lookup is checked. The point is worked
// out from the screen rectangle at the time of the call: x 100 with width 40 gives 120.
Vector2 CentreOf(Engine& e, const char* name) {
  Rect r = e.Find(name)->GetComponent<UIRect>()->ScreenRect();
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// A point inside a control's rectangle, by fractions of its width and height.
Vector2 At(const Component* c, float fx = 0.5f, float fy = 0.5f) {
  Rect r = c->GetComponent<UIRect>()->ScreenRect();
  return {r.x + r.width * fx, r.y + r.height * fy};
}

// A finger down and up again, a frame each.
void Tap(PlayerScene& s, Vector2 p) {
  Input& in = s.engine.Service<Input>();
  in.FeedTouch(5, TouchAction::Down, p);
  s.Steps(1);
  in.FeedTouch(5, TouchAction::Up, p);
  s.Steps(1);
}

Slider* SliderIn(Engine& e, const char* row) {
  return e.Find(row)->transform.Find("Track")->gameObject->GetComponent<Slider>();
}

}  // namespace

// Music and a reload sound resume after the pause; a silent source stays silent, and one started
// during the pause is silenced again.
TEST(PauseMenu, PauseFreezesAndSilencesAndContinueUndoesIt) {
  // Declared ahead of the scene because the builder lambda fills them by reference while
  // PlayerScene is being constructed.
  AudioSource *music = nullptr, *reload = nullptr, *silent = nullptr;
  PlayerScene s([&](Engine& e, scenes::PlayerRig&) {
    music = Source(e, "Music", true);
    reload = Source(e, "Reload", false);
    silent = Source(e, "Silent", false);
  });
  Engine& e = s.engine;
  PauseMenu* pm = s.rig.pause;
  music->Play();
  reload->Play();
  s.Steps(2);
  // Taken two steps after Play. The two steps after Continue must then end strictly beyond it,
  // which a sound restarted from its beginning would not do.
  const float reloadAt = reload->PlaybackTime();

  pm->Pause();
  EXPECT_EQ(e.time.timeScale, 0.0f);
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_FALSE(reload->IsPlaying());
  EXPECT_TRUE(pm->Panel->ActiveSelf());
  EXPECT_FALSE(pm->buttonCanvas->ActiveSelf());
  EXPECT_FALSE(pm->textCanvas->ActiveSelf());
  EXPECT_EQ(e.Service<Application>().targetFrameRate, 20);
  EXPECT_TRUE(e.Service<Application>().wantsCursor);
  s.Steps(10);
  silent->Play();  // something starts while paused
  EXPECT_FLOAT_EQ(reload->PlaybackTime(), reloadAt);

  pm->Continue();
  EXPECT_EQ(e.time.timeScale, 1.0f);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(reload->IsPlaying());
  EXPECT_FALSE(silent->IsPlaying());
  EXPECT_FALSE(pm->Panel->ActiveSelf());
  EXPECT_TRUE(pm->buttonCanvas->ActiveSelf());
  EXPECT_TRUE(pm->textCanvas->ActiveSelf());
  EXPECT_EQ(e.Service<Application>().targetFrameRate, -1);
  EXPECT_FALSE(e.Service<Application>().wantsCursor);
  s.Steps(2);
  EXPECT_GT(reload->PlaybackTime(), reloadAt);
}

// A finger holding the fire button when the pause comes lets go of the trigger; the pause button
// itself is a tap on the HUD, Esc and P are the desktop's.
TEST(PauseMenu, PauseReleasesHeldButtonsAndAnswersTapsAndKeys) {
  PlayerScene s;
  Engine& e = s.engine;
  Input& in = e.Service<Input>();
  PauseMenu* pm = s.rig.pause;
  // The rifle holds its trigger for as long as the finger stays down.
  s.rig.weapons->SwitchButton();
  s.Steps(60);
  const Vector2 fire = CentreOf(e, "FireButton");
  in.FeedTouch(1, TouchAction::Down, fire);
  s.Steps(3);
  ASSERT_TRUE(s.rig.rifle->isAutoShoot);
  const Vector2 pause = CentreOf(e, "PauseButton");
  ASSERT_EQ(e.Service<UISystem>().ReceiverAt(pause), e.Find("PauseButton"));
  in.FeedTouch(2, TouchAction::Down, pause);
  s.Steps(1);
  in.FeedTouch(2, TouchAction::Up, pause);
  s.Steps(1);
  ASSERT_TRUE(pm->IsPaused());
  EXPECT_FALSE(s.rig.rifle->isAutoShoot);
  EXPECT_FALSE(s.rig.canvas->transform.Find("TouchControls/FireButton")->gameObject->GetComponent<Button>()->IsPressed());
  in.FeedTouch(1, TouchAction::Up, fire);
  in.FeedTouch(3, TouchAction::Down, CentreOf(e, "ContinueButton"));
  s.Steps(1);
  in.FeedTouch(3, TouchAction::Up, CentreOf(e, "ContinueButton"));
  s.Steps(1);
  EXPECT_FALSE(pm->IsPaused());
  EXPECT_FALSE(s.rig.rifle->isAutoShoot);

  for (KeyCode k : {KeyCode::Escape, KeyCode::P}) {
    in.FeedKey(k, true);
    s.Steps(1);
    in.FeedKey(k, false);
    s.Steps(1);
    EXPECT_TRUE(pm->IsPaused());
    in.FeedKey(k, true);
    s.Steps(1);
    in.FeedKey(k, false);
    s.Steps(1);
    EXPECT_FALSE(pm->IsPaused());
  }
}

// 0.625 and 0.875 are exact in binary, so their percentages are true ties: 62.5 goes down to the
// even 62 and 87.5 goes up to the even 88. Rounding halves upward would show 63 for the first.
TEST(PauseMenu, RenderScaleTextRoundsHalvesToEven) {
  PlayerScene s;
  PauseMenu* pm = s.rig.pause;
  const struct {
    float value;
    const char* shown;
  } cases[] = {{0.5f, "50"}, {0.625f, "62"}, {0.875f, "88"}, {1.8f, "150"}, {1.0f, "100"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    pm->sfr->SetValue(c.value);  // the slider's change action runs ChangeResolution
    EXPECT_EQ(pm->text->text, c.shown);
    EXPECT_FLOAT_EQ(s.engine.Service<RenderSettings>().renderScale, c.value);
  }
}

// The volume goes off only once anti-aliasing, bloom and motion blur are all off, and any one of
// them switches it back on.
TEST(PauseMenu, PostProcessingVolumeFollowsItsEffects) {
  PlayerScene s;
  PauseMenu* pm = s.rig.pause;
  PostProcessVolume* v = pm->volume.get();
  // Everything below dereferences these three, so a missing one ends the test here.
  ASSERT_TRUE(v && pm->bloom && pm->blur);
  pm->aat->SetIsOn(true);
  EXPECT_EQ(pm->cameraData->antialiasing, AntialiasingMode::SubpixelMorphological);
  // blo and blu each flip their effect: this first pair of calls turns bloom and blur on, and the
  // later calls turn them off.
  pm->blo();
  pm->blu();
  EXPECT_TRUE(pm->bloom->active && pm->blur->active);
  // The first of three effects to go. The volume has to stay enabled here and after bloom goes,
  // and drops out only with blur, the last one.
  pm->aat->SetIsOn(false);
  EXPECT_EQ(pm->cameraData->antialiasing, AntialiasingMode::None);
  EXPECT_TRUE(v->IsEnabled());
  pm->blo();
  EXPECT_TRUE(v->IsEnabled());
  pm->blu();
  EXPECT_FALSE(v->IsEnabled());
  pm->blo();
  EXPECT_TRUE(v->IsEnabled());
  EXPECT_TRUE(pm->bloom->active);
}

// The two toggles hold opposite states, with norm on at level 0 and low on at level 1. Changing
// either one moves the other and sets the level, so the last part switches norm off and expects
// low to come on untouched.
TEST(PauseMenu, QualityTogglesFormATwoWaySwitch) {
  PlayerScene s;
  PauseMenu* pm = s.rig.pause;
  RenderSettings& rs = s.engine.Service<RenderSettings>();
  ASSERT_EQ(rs.GetQualityLevel(), 0);
  pm->low->SetIsOn(true);
  EXPECT_FALSE(pm->norm->IsOn());
  EXPECT_EQ(rs.GetQualityLevel(), 1);
  pm->low->SetIsOn(false);
  EXPECT_TRUE(pm->norm->IsOn());
  EXPECT_EQ(rs.GetQualityLevel(), 0);
  pm->norm->SetIsOn(false);
  EXPECT_TRUE(pm->low->IsOn());
  EXPECT_EQ(rs.GetQualityLevel(), 1);
}

TEST(PauseMenu, LightsReflectionsAimAssistAndSensitivities) {
  GameObject *lights = nullptr, *probe = nullptr;
  PlayerScene s([&](Engine& e, scenes::PlayerRig& rig) {
    lights = e.CreateGameObject("Lights");
    e.CreateGameObject("Lamp", &lights->transform)->AddComponent<Light>()->type = LightType::Point;
    probe = e.CreateGameObject("Probe");
    // The menu gets its lights and probes during scene construction, before a toggle is used. Both
    // toggles switch whole game objects, so the lamp goes dark with its parent.
    rig.pause->lightContainer = lights;
    rig.pause->reflectionProbes = {probe->AddComponent<ReflectionProbe>()};
  });
  PauseMenu* pm = s.rig.pause;
  pm->lightEnabler->SetIsOn(false);
  EXPECT_FALSE(lights->ActiveSelf());
  EXPECT_FALSE(pm->cameraData->renderShadows);
  pm->lightEnabler->SetIsOn(true);
  EXPECT_TRUE(lights->ActiveSelf());
  EXPECT_TRUE(pm->cameraData->renderShadows);
  pm->rpb->SetIsOn(false);
  EXPECT_FALSE(probe->ActiveSelf());
  pm->rpb->SetIsOn(true);
  EXPECT_TRUE(probe->ActiveSelf());
  pm->aimAssist->SetIsOn(false);
  // Only the Aimbot component is switched, unlike the lights and probes, whose objects are
  // deactivated.
  EXPECT_FALSE(s.rig.body->GetComponent<Aimbot>()->IsEnabled());
  pm->aimAssist->SetIsOn(true);
  EXPECT_TRUE(s.rig.body->GetComponent<Aimbot>()->IsEnabled());

  // The sliders start at the look controller's values and are its live source from then on.
  EXPECT_FLOAT_EQ(pm->hipSen->Value(), s.rig.look->hipcameraSensitivity);
  EXPECT_FLOAT_EQ(pm->adsSen->Value(), s.rig.look->adsCameraSensitivity);
  pm->hipSen->SetValue(15.0f);
  pm->adsSen->SetValue(3.0f);
  // Gives the look controller a step to take over the new slider values.
  s.Steps(1);
  EXPECT_FLOAT_EQ(s.rig.look->hipcameraSensitivity, 15.0f);
  EXPECT_FLOAT_EQ(s.rig.look->adsCameraSensitivity, 3.0f);
}

TEST(PauseMenu, OptionsPanelAndTabs) {
  PlayerScene s;
  PauseMenu* pm = s.rig.pause;
  pm->Pause();
  pm->ShowOptionsPanel();
  EXPECT_FALSE(pm->Panel->ActiveSelf());
  EXPECT_TRUE(pm->OptionsPanel->ActiveSelf());
  EXPECT_TRUE(pm->graphics->ActiveSelf());
  pm->ShowControlSettings();
  EXPECT_TRUE(pm->control->ActiveSelf());
  EXPECT_FALSE(pm->graphics->ActiveSelf());
  pm->ShowGraphicsSettings();
  EXPECT_FALSE(pm->control->ActiveSelf());
  // The lit tab's dark letters carry no dark rim (it smudged them); the HUD's red round keeps its.
  const Text* lit = pm->graphics->transform.Find("SelectedTab/Label")->gameObject->GetComponent<Text>();
  EXPECT_EQ(lit->outline.a, 0.0f);
  EXPECT_GT(s.rig.hud.round->outline.a, 0.5f);
  pm->HideOptionsPanel();
  EXPECT_TRUE(pm->Panel->ActiveSelf());
  EXPECT_FALSE(pm->OptionsPanel->ActiveSelf());
  pm->Exit();
  EXPECT_TRUE(s.engine.QuitRequested());
}

// The options as a player meets them on a phone, by taps: quality is one choice of two, the toggles
// Low overrides read off and take no taps until Normal is back, sliders show their value and reach
// what they set, and the sound sliders change the mixer at once.
TEST(PauseMenu, OptionsPlayedWithTapsOnAPhone) {
  PlayerScene s;
  Engine& e = s.engine;
  e.Service<Application>().screen = {2400, 1080, 420.0f};
  PauseMenu* pm = s.rig.pause;
  RenderSettings& rs = e.Service<RenderSettings>();
  Tap(s, CentreOf(e, "PauseButton"));
  Tap(s, CentreOf(e, "OptionsButton"));
  ASSERT_TRUE(pm->OptionsPanel->ActiveInHierarchy());

  // Every row, tab and button of the panel is a finger's height: 48 dp at 420 dpi.
  const float minimum = 48.0f * 420.0f / 160.0f;
  auto tallEnough = [&](const char* what) {
    for (const char* name : {"Quality", "RenderScale", "AntiAliasing", "Bloom", "MotionBlur", "Lights", "Reflections",
                             "GraphicsTab", "ControlsTab", "SoundTab", "BackButton", "AimAssist", "LookSensitivity",
                             "AimSensitivity", "MasterVolume", "MusicVolume", "EffectsVolume"}) {
      GameObject* go = nullptr;
      for (GameObject* g : e.AllObjects())
        if (g->name == name && g->ActiveInHierarchy()) go = g;
      if (!go) continue;
      EXPECT_GE(go->GetComponent<UIRect>()->ScreenRect().height, minimum) << what << ": " << name;
    }
  };
  tallEnough("graphics");
  EXPECT_GE(At(pm->sfr.get()).y, 0.0f);
  EXPECT_GE(pm->sfr->GetComponent<UIRect>()->ScreenRect().height, minimum) << "the render-scale track";

  // Low from Normal, then a second tap on Low keeps it; the lights and anti-aliasing read off.
  pm->aat->SetIsOn(true);
  ASSERT_TRUE(pm->lightEnabler->IsOn());
  Tap(s, At(pm->low.get()));
  EXPECT_TRUE(pm->low->IsOn());
  EXPECT_FALSE(pm->norm->IsOn());
  EXPECT_EQ(rs.GetQualityLevel(), 1);
  EXPECT_FALSE(pm->lightEnabler->IsOn());
  EXPECT_FALSE(pm->aat->IsOn());
  EXPECT_TRUE(pm->qualityNote->ActiveInHierarchy());
  Tap(s, At(pm->low.get()));
  EXPECT_TRUE(pm->low->IsOn());
  EXPECT_EQ(rs.GetQualityLevel(), 1);
  // Low overrides the lights: a tap on their row changes nothing.
  Tap(s, At(pm->lightEnabler.get(), 0.2f));
  EXPECT_FALSE(pm->lightEnabler->IsOn());
  EXPECT_TRUE(pm->cameraData->renderShadows) << "the player's own choice is kept for Normal";
  Tap(s, At(pm->norm.get()));
  EXPECT_EQ(rs.GetQualityLevel(), 0);
  EXPECT_FALSE(pm->low->IsOn());
  EXPECT_TRUE(pm->lightEnabler->IsOn());
  EXPECT_TRUE(pm->aat->IsOn());
  EXPECT_FALSE(pm->qualityNote->ActiveInHierarchy());
  Tap(s, At(pm->lightEnabler.get(), 0.2f));
  EXPECT_FALSE(pm->cameraData->renderShadows);

  // The render-scale track's left end is the command line's smallest scale.
  Tap(s, At(pm->sfr.get(), 0.0f));
  EXPECT_FLOAT_EQ(rs.renderScale, 0.25f);
  EXPECT_EQ(pm->text->text, "25");
  EXPECT_TRUE(rs.renderScaleChosen) << "the page's own choice gives way to the player's";

  // Controls: the sensitivity sliders show their value and feed the look controller.
  Tap(s, CentreOf(e, "ControlsTab"));
  ASSERT_TRUE(pm->control->ActiveInHierarchy());
  EXPECT_FALSE(pm->graphics->ActiveInHierarchy());
  tallEnough("controls");
  // The key list is for keyboards: a phone shows none of its small rows, so every control the
  // tab shows is a finger's height. A key brings the list back; the next tap hides it again.
  GameObject* keys = pm->control->transform.Find("KeyBindings")->gameObject;
  EXPECT_FALSE(keys->ActiveInHierarchy());
  for (const Button* b : pm->control->GetComponentsInChildren<Button>())
    EXPECT_GE(b->GetComponent<UIRect>()->ScreenRect().height, minimum) << b->gameObject->name;
  Input& in = e.Service<Input>();
  in.FeedKey(KeyCode::K, true);
  s.Steps(1);
  in.FeedKey(KeyCode::K, false);
  s.Steps(1);
  EXPECT_TRUE(keys->ActiveInHierarchy());
  EXPECT_TRUE(pm->control->transform.Find("KeyBindings/Key_Reload")->gameObject->ActiveInHierarchy());
  Tap(s, CentreOf(e, "ControlsTab"));
  EXPECT_FALSE(keys->ActiveInHierarchy());
  EXPECT_EQ(scenes::ui::SliderValueText(pm->hipSen.get())->text, "9.0");
  Tap(s, At(pm->hipSen.get(), 0.999f));
  EXPECT_EQ(scenes::ui::SliderValueText(pm->hipSen.get())->text, "20.0");

  // Sound: each slider sets its volume in the mixer while the panel is open.
  Tap(s, CentreOf(e, "SoundTab"));
  tallEnough("sound");
  Audio& audio = e.Service<Audio>();
  const struct {
    const char* row;
    float* volume;
  } sound[] = {{"MasterVolume", &audio.masterVolume}, {"MusicVolume", &audio.musicVolume},
               {"EffectsVolume", &audio.effectsVolume}};
  for (const auto& v : sound) {
    SCOPED_TRACE(v.row);
    Slider* slider = SliderIn(e, v.row);
    Tap(s, At(slider, 0.25f));
    EXPECT_NEAR(*v.volume, 0.25f, 0.01f);
    EXPECT_EQ(scenes::ui::SliderValueText(slider)->text, "25%");
  }
  EXPECT_NEAR(audio.masterVolume * audio.musicVolume * audio.effectsVolume, 0.25f * 0.25f * 0.25f, 0.001f);

  // Back and continue: the game's physics steps take the slider's sensitivity.
  Tap(s, CentreOf(e, "BackButton"));
  Tap(s, CentreOf(e, "ContinueButton"));
  ASSERT_FALSE(pm->IsPaused());
  s.Steps(2);
  EXPECT_NEAR(s.rig.look->hipcameraSensitivity, 20.0f, 0.05f);
}

// The counter shows the frames of the last half second of real time, paused or not.
TEST(FPSController, CountsFramesOfEachIntervalEvenWhilePaused) {
  PlayerScene s;
  FPSController* fps = s.rig.pause->fps.get();
  ASSERT_NE(fps, nullptr);
  s.engine.time.timeScale = 0.0f;
  // Restarts the interval and clears the count, so frames run while the scene was built do not
  // enter the first result.
  fps->timeLeft = fps->updateInterval;
  fps->fps = 0;
  // 31 frames of 1/64 s make 0.484 s, just short of the half second, so no number is shown yet;
  // the 32nd frame reaches 0.5 s exactly.
  for (int i = 0; i < 31; ++i) s.engine.Frame(1.0 / 64.0);
  EXPECT_EQ(fps->text->text, "FPS: ");
  s.engine.Frame(1.0 / 64.0);
  EXPECT_EQ(fps->text->text, "FPS: 32");
  // 16 frames of 1/32 s fill the next half second. The number shown is the frames in the interval,
  // not a rate per second, hence 16 at 32 frames a second.
  for (int i = 0; i < 16; ++i) s.engine.Frame(1.0 / 32.0);
  EXPECT_EQ(fps->text->text, "FPS: 16");
}

// Every 0.16 s of game time, and never while time stands still.
TEST(ReflectionProbeController, RendersOnItsTimerOfGameTime) {
  ReflectionProbe* probe = nullptr;
  PlayerScene s([&](Engine& e, scenes::PlayerRig&) {
    GameObject* go = e.CreateGameObject("Probe");
    probe = go->AddComponent<ReflectionProbe>();
    go->AddComponent<ReflectionProbeController>();
  });
  // Compared as a difference, so renders made during scene construction do not matter.
  const int before = probe->RenderCount();
  // 0.16 s is 9.6 frames at this rate, so a render falls due on about every tenth frame and sixty
  // frames hold six.
  for (int i = 0; i < 60; ++i) s.engine.Frame(1.0 / 60.0);
  EXPECT_EQ(probe->RenderCount() - before, 6);  // 1 s / 0.16 s, each render on the frame reaching it
  s.engine.time.timeScale = 0.0f;
  const int paused = probe->RenderCount();
  for (int i = 0; i < 60; ++i) s.engine.Frame(1.0 / 60.0);
  EXPECT_EQ(probe->RenderCount(), paused);
}

// Of the three lights, the root's own is left out, while A's and the one on the inactive, deeper B
// both count, giving 2. C carries no light and adds nothing.
TEST(CountLightsInChildren, CountsDescendantsOnly) {
  CountLightsInChildren* counter = nullptr;
  PlayerScene s([&](Engine& e, scenes::PlayerRig&) {
    GameObject* root = e.CreateGameObject("Lights");
    root->AddComponent<Light>();
    GameObject* a = e.CreateGameObject("A", &root->transform);
    a->AddComponent<Light>();
    GameObject* b = e.CreateGameObject("B", &a->transform);
    b->AddComponent<Light>();
    b->SetActive(false);
    e.CreateGameObject("C", &root->transform);
    // Added last, once the tree below the root is complete.
    counter = root->AddComponent<CountLightsInChildren>();
  });
  EXPECT_EQ(counter->lightCount, 2);
}

// On both maps the pause button stops the insta-kill's skull where it is, and Continue lets its clip
// run on from there.
TEST(PauseMenu, PauseButtonStopsThePowerUpIconOnEveryMap) {
  for (const char* map : {"UFPS_SkyCity", "Map_v2"}) {
    SCOPED_TRACE(map);
    Engine e;
    e.log.sink = [](const LogLine&) {};
    scenes::RegisterAll(e);
    ASSERT_TRUE(e.LoadScene(map));
    e.Run(0.5);
    auto* icon = e.Find("SkullImage")->GetComponent<PowerUpImageScript>();
    // An insta-kill is running: its skull pulses.
    ASSERT_TRUE(icon->GetComponent<Animation>()->Play("InstaKillImage"));
    e.Run(1.0);
    Input& in = e.Service<Input>();
    auto tap = [&](const char* name) {
      const Vector2 at = CentreOf(e, name);
      in.FeedTouch(0, TouchAction::Down, at);
      e.Run(1.0 / 60.0);
      in.FeedTouch(0, TouchAction::Up, at);
      e.Run(1.0 / 60.0);
    };
    tap("PauseButton");
    ASSERT_TRUE(e.FindObjectOfType<PauseMenu>()->IsPaused());
    EXPECT_TRUE(icon->isPaused);
    const float at = icon->savedTime;
    EXPECT_GT(at, 0.9f);
    tap("ContinueButton");
    EXPECT_FALSE(icon->isPaused);
    e.Run(0.5);
    EXPECT_NEAR(icon->currentAnimation->time, at + 0.5f, 0.05f);
  }
}

// A window or page gone out of sight pauses the game as the pause button does (the front end holds
// it meanwhile and lets go once the pause is in); back in sight it stays paused until Continue.
// Over the death camera's screens there is nothing to pause.
TEST(PauseMenu, GoingOutOfSightPausesTheGame) {
  for (bool dead : {false, true}) {
    SCOPED_TRACE(dead ? "dead" : "playing");
    PlayerScene s;
    Engine& e = s.engine;
    Application& app = e.Service<Application>();
    if (dead) {
      s.rig.player->vida = 0;
      s.Steps(2);
    }
    app.WentToBackground();
    e.Suspend(Suspension::Background, true);
    s.Steps(1);
    e.Suspend(Suspension::Background, false);
    EXPECT_EQ(s.rig.pause->IsPaused(), !dead);
    s.Steps(30);
    if (dead) continue;
    EXPECT_TRUE(s.rig.pause->Panel->ActiveSelf());
    EXPECT_FLOAT_EQ(e.time.timeScale, 0.0f);
    EXPECT_TRUE(app.WantsCursor());
    s.rig.pause->Continue();
    EXPECT_FALSE(s.rig.pause->IsPaused());
    s.Steps(5);
    EXPECT_FALSE(s.rig.pause->IsPaused()) << "one trip out of sight, one pause";
  }
}

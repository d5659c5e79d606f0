// Rebinding keys in the pause menu's controls tab, driven as a player does: a click on a row, then
// a key; the result reaches the game's controls and the settings file.
#include "flow/KeyRebinder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "flow/PauseMenu.h"
#include "flow/SoundOptions.h"
#include "platform/ui/Slider.h"
#include "platform/app/PlayerSettings.h"
#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "player/ControlActions.h"
#include "tests/support/PlayerScene.h"
#include "weapons/Shooter.h"

using namespace platform;
using testing_support::PlayerScene;

namespace {

// A file that cannot be opened reads as an empty string, so a missing settings file and one
// without the searched text look alike to find.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A paused game with the controls tab open and a settings file of its own. The member order
// matters: dir is built before s, whose setup callback uses it, and in and pause are taken from
// the finished s. The process id and the test's name in dir keep runs from sharing a file.
struct RebindScene {
  std::filesystem::path dir;
  PlayerScene s;
  Input& in;
  PauseMenu* pause;
  explicit RebindScene(const std::string& name)
      : dir(std::filesystem::temp_directory_path() / ("zombies-rebind-" + std::to_string(::getpid()) + "-" + name)),
        s([this](Engine& e, scenes::PlayerRig&) {
          std::filesystem::remove_all(dir);
          e.Service<PlayerSettings>().path = (dir / "settings.txt").string();
        }),
        in(s.engine.Service<Input>()),
        pause(s.rig.pause) {
    // The keyboard is made the device in use before the menu opens, and the tab gets one step
    // after opening before the first click reads a row's place on screen.
    in.Feed(InputEvent::DeviceEvent(InputDevice::KeyboardMouse));
    s.Steps(2);
    pause->Pause();
    pause->ShowOptionsPanel();
    pause->ShowControlSettings();
    s.Steps(1);
  }
  // The body runs before the members are destroyed, so the directory goes while the scene still
  // exists.
  ~RebindScene() { std::filesystem::remove_all(dir); }
  // A click on a row as the mouse makes it on the desktop: a touch of the mouse's finger.
  void Click(const std::string& object) {
    // The path is relative to KeyBindings, so a nested button is reached as
    // SwapButtons/SwapButton. A wrong path fails the test and leaves only this helper; the caller
    // goes on.
    Transform* t = pause->control->transform.Find("KeyBindings/" + object);
    ASSERT_NE(t, nullptr) << object;
    const Rect r = t->gameObject->GetComponent<UIRect>()->ScreenRect();
    const Vector2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    // Press and release fall in separate frames at the rectangle's centre: x 100 with width 40
    // gives 120.
    in.FeedTouch(Input::kMouseFinger, TouchAction::Down, at);
    s.Steps(1);
    in.FeedTouch(Input::kMouseFinger, TouchAction::Up, at);
    s.Steps(1);
  }
  void Key(KeyCode k) {
    in.FeedKey(k, true);
    s.Steps(1);
    in.FeedKey(k, false);
    s.Steps(1);
  }
  std::string Status() { return pause->control->transform.Find("KeyBindings/Status")->gameObject->GetComponent<Text>()->text; }
  // Asks the game's controls, not the row's label, so a rebinding that only changed the display
  // would fail.
  KeyCode Bound(const char* action) { return controls::Key(s.engine, action); }
};

TEST(KeyRebinder, AClickedRowTakesTheNextKeyAndTheGameAnswersIt) {
  RebindScene r("bind");
  r.Click("Key_Reload");
  EXPECT_EQ(r.Status(), "Press a key for Reload (Esc cancels)");
  r.Key(KeyCode::K);
  EXPECT_EQ(r.Bound(controls::kReload), KeyCode::K);
  EXPECT_EQ(r.Status(), "Reload is now on K");
  EXPECT_NE(ReadFile(r.dir / "settings.txt").find("bind Reload K\n"), std::string::npos);

  // Back in the game, K reloads and R does not.
  r.pause->Continue();
  r.s.Steps(2);
  // Three rounds differ from the full magazine in balas, so a reload shows in the count. R and K
  // each get the same 120 steps, which keeps R's lack of effect from being a matter of too short a
  // wait.
  r.s.rig.pistol->CargadorOculto = 3;
  r.Key(KeyCode::R);
  r.s.Steps(120);
  EXPECT_EQ(r.s.rig.pistol->CargadorOculto, 3);
  r.Key(KeyCode::K);
  r.s.Steps(120);
  EXPECT_EQ(r.s.rig.pistol->CargadorOculto, r.s.rig.pistol->balas);
}

TEST(KeyRebinder, EscCancelsWithoutLeavingThePause) {
  RebindScene r("cancel");
  r.Click("Key_Knife");
  r.Key(KeyCode::Escape);
  EXPECT_EQ(r.Bound(controls::kKnife), KeyCode::V);
  EXPECT_EQ(r.Status(), "Nothing changed");
  EXPECT_TRUE(r.pause->IsPaused());
  EXPECT_FALSE(std::filesystem::exists(r.dir / "settings.txt"));  // nothing changed, nothing written
  // The next Esc is the pause key again.
  r.Key(KeyCode::Escape);
  EXPECT_FALSE(r.pause->IsPaused());
}

TEST(KeyRebinder, ATakenKeyAsksToSwapAndResetPutsEveryKeyBack) {
  RebindScene r("swap");
  r.Click("Key_Reload");
  r.Key(KeyCode::V);  // the knife's
  // A taken key changes nothing by itself; both actions keep their keys until the question is
  // answered.
  EXPECT_EQ(r.Bound(controls::kReload), KeyCode::R);
  EXPECT_EQ(r.Status(), "V is Knife's key: swap them? (Enter swaps, Esc cancels)");
  r.Click("SwapButtons/SwapButton");
  EXPECT_EQ(r.Bound(controls::kReload), KeyCode::V);
  EXPECT_EQ(r.Bound(controls::kKnife), KeyCode::R);
  // Refused: the question dropped, nothing moves.
  r.Click("Key_Reload");
  r.Key(KeyCode::G);
  // Esc at the question refuses the swap, so Reload stays on V from the first swap rather than
  // going back to R.
  r.Key(KeyCode::Escape);
  EXPECT_EQ(r.Bound(controls::kReload), KeyCode::V);
  EXPECT_EQ(r.Bound(controls::kGrenade), KeyCode::G);

  r.Click("ResetKeysButton");
  EXPECT_EQ(r.Bound(controls::kReload), KeyCode::R);
  EXPECT_EQ(r.Bound(controls::kKnife), KeyCode::V);
  // Keys at their defaults leave no bind line, though the earlier swap had moved two of them.
  EXPECT_EQ(ReadFile(r.dir / "settings.txt").find("bind "), std::string::npos);
}

// The sound tab's volumes reach the settings file when the options close, and only then.
TEST(KeyRebinder, VolumesAreKeptWhenTheOptionsClose) {
  RebindScene r("volumes");
  auto* sound = r.pause->OptionsPanel->GetComponent<SoundOptions>();
  ASSERT_NE(sound, nullptr);
  sound->master->SetValue(0.25f);
  sound->effects->SetValue(0.5f);
  // The scene starts from an emptied directory, so the file's absence proves that neither SetValue
  // wrote.
  EXPECT_FALSE(std::filesystem::exists(r.dir / "settings.txt")) << "not on every step of a slider";
  r.pause->HideOptionsPanel();
  const ParsedSettings kept = StoredSettings::Parse(ReadFile(r.dir / "settings.txt"));
  ASSERT_EQ(kept.verdict, ParsedSettings::Verdict::Ok);
  EXPECT_FLOAT_EQ(kept.values.masterVolume, 0.25f);
  // Music was never touched and must come back at full volume, not at a neighbour's value.
  EXPECT_FLOAT_EQ(kept.values.musicVolume, 1.0f);
  EXPECT_FLOAT_EQ(kept.values.effectsVolume, 0.5f);
  // Counting writes catches a rewrite with identical contents, which comparing the file's text
  // would not.
  const int writes = r.s.engine.Service<PlayerSettings>().Writes();
  r.pause->ShowOptionsPanel();
  r.pause->HideOptionsPanel();
  EXPECT_EQ(r.s.engine.Service<PlayerSettings>().Writes(), writes) << "nothing changed, nothing written";
}

// What a run kept is there at the next start.
TEST(KeyRebinder, TheNextRunStartsWithTheKeptKeys) {
  const auto dir = std::filesystem::temp_directory_path() / ("zombies-rebind-next-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The unnamed stream is destroyed at the end of this statement, which closes the file before
  // Load reads it.
  std::ofstream(dir / "settings.txt") << "version 1\nbind Reload V\nbind Knife R\n";
  // RebindScene would not do here: its setup empties the directory and with it the file just
  // written. The path must be set before Load, and the two swapped keys differ from the defaults R
  // and V, so unread settings would show.
  PlayerScene s([&](Engine& e, scenes::PlayerRig&) {
    auto& settings = e.Service<PlayerSettings>();
    settings.path = (dir / "settings.txt").string();
    settings.Load();
  });
  EXPECT_EQ(controls::Key(s.engine, controls::kReload), KeyCode::V);
  EXPECT_EQ(controls::Key(s.engine, controls::kKnife), KeyCode::R);
  std::filesystem::remove_all(dir);
}

}  // namespace

// The touch layout editor driven with touches, as on a phone: open it from the options, drag,
// resize, fade, reset; the saved rectangles and the controls answering at their new places.
#include "flow/TouchLayoutEditor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "flow/PauseMenu.h"
#include "platform/app/PlayerSettings.h"
#include "platform/input/Input.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"
#include "player/TouchLayout.h"
#include "tests/support/PlayerScene.h"
#include "weapons/Shooter.h"

using namespace platform;
using testing_support::PlayerScene;

namespace {

namespace fs = std::filesystem;

Vector2 Centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }
// Strict comparisons: rectangles that only share an edge do not overlap, so a control stopped
// flush against its neighbour still passes.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A player scene whose settings live in a temporary directory of their own, named after the
// process and the test so that runs do not meet. `kept` is the text of an earlier settings file.
// Member order matters: the scene's set-up callback uses `dir`, and `in` is taken from the engine
// inside `s`.
struct EditorScene {
  fs::path dir;
  PlayerScene s;
  Input& in;
  EditorScene(const std::string& name, const std::string& kept = "")
      : dir(fs::temp_directory_path() / ("zombies-layout-" + std::to_string(::getpid()) + "-" + name)),
        s([this, kept](Engine& e, scenes::PlayerRig&) {
          fs::remove_all(dir);
          fs::create_directories(dir);
          // With an empty `kept` no file is written, so Load starts from a directory without
          // settings.
          if (!kept.empty()) std::ofstream(dir / "settings.txt") << kept;
          auto& settings = e.Service<PlayerSettings>();
          // The path has to be set before Load, or the settings would be read from somewhere other
          // than the test's directory.
          settings.path = (dir / "settings.txt").string();
          settings.Load();
        }),
        in(s.engine.Service<Input>()) {
    s.Steps(2);
  }
  ~EditorScene() { fs::remove_all(dir); }
  Rect ScreenOf(const char* name) { return s.engine.Find(name)->GetComponent<UIRect>()->ScreenRect(); }
  // Press and release each get a frame of their own, so the scene sees the finger down before it
  // sees it lifted.
  void Tap(Vector2 at) {
    in.FeedTouch(0, TouchAction::Down, at);
    s.Steps(1);
    in.FeedTouch(0, TouchAction::Up, at);
    s.Steps(1);
  }
  void TapOn(const char* name) { Tap(Centre(ScreenOf(name))); }
  // Moves in ten equal steps, one a frame: {-300, 150} goes by {-30, 15} each time. The tenth step
  // is already at the full offset, so lifting the finger adds no movement.
  void Drag(Vector2 from, Vector2 by) {
    in.FeedTouch(0, TouchAction::Down, from);
    s.Steps(1);
    for (int i = 1; i <= 10; ++i) {
      in.FeedTouch(0, TouchAction::Move, from + by * (static_cast<float>(i) / 10.0f));
      s.Steps(1);
    }
    in.FeedTouch(0, TouchAction::Up, from + by);
    s.Steps(1);
  }
  // Looks the panel up at each call and expects it to exist, so the editor has to be open.
  TouchLayoutEditor& Editor() { return *s.engine.Find("TouchLayoutPanel")->GetComponent<TouchLayoutEditor>(); }
  // Walks the menus as a player would; each tap needs the button that the one before it brought
  // up. The ASSERT returns from this helper only, not from the calling test.
  void OpenEditor() {
    TapOn("PauseButton");
    TapOn("OptionsButton");
    TapOn("ControlsTab");
    TapOn("TouchLayoutButton");
    ASSERT_NE(s.engine.Find("TouchLayoutPanel"), nullptr);
  }
  // The whole settings file as text, or an empty string when it cannot be opened.
  std::string File() {
    std::ifstream f(dir / "settings.txt");
    std::stringstream t;
    t << f.rdbuf();
    return t.str();
  }
};

TEST(TouchLayoutEditor, ADraggedControlIsSavedAndAnswersAtItsNewPlace) {
  EditorScene e("drag");
  const Rect fire = e.ScreenOf("FireButton");
  e.OpenEditor();
  // The stand-in lies where the control is.
  const Rect proxy = e.s.engine.Find("TouchLayoutPanel")->transform.Find("FireButton")->gameObject
                         ->GetComponent<UIRect>()->ScreenRect();
  EXPECT_EQ(Centre(proxy), Centre(fire));
  e.Drag(Centre(fire), {-300, 150});
  EXPECT_EQ(e.Editor().Selected(), "FireButton");
  e.TapOn("DoneButton");
  const std::string file = e.File();
  const ParsedSettings kept = StoredSettings::Parse(file);
  ASSERT_EQ(kept.verdict, ParsedSettings::Verdict::Ok) << file;
  // Only the control that was moved is stored; the untouched ones leave no entry.
  ASSERT_EQ(kept.values.layout.size(), 1u) << file;
  EXPECT_EQ(kept.values.layout[0], (StoredSettings::Place{"FireButton", -340, 270, 1, 1})) << file;
  // Leave the options and then the pause menu, since the shot below needs the running game.
  e.TapOn("BackButton");
  e.TapOn("ContinueButton");
  ASSERT_FALSE(e.s.rig.pause->IsPaused());

  const Rect moved = e.ScreenOf("FireButton");
  EXPECT_EQ(Centre(moved), (Centre(fire) + Vector2{-300, 150}));
  const UISystem& ui = e.s.engine.Service<UISystem>();
  EXPECT_NE(ui.ReceiverAt(Centre(fire)), e.s.engine.Find("FireButton")) << "nothing left at the old place";
  const int magazine = e.s.rig.pistol->CargadorOculto;
  e.Tap(Centre(moved));
  e.s.Steps(10);
  EXPECT_EQ(e.s.rig.pistol->CargadorOculto, magazine - 1) << "FIRE fires where it was put";

  // The next run finds it there.
  EditorScene next("drag-next", file);
  // This scene has its own directory and got only the saved text, so the new place can have come
  // from nowhere but the file.
  EXPECT_EQ(Centre(next.ScreenOf("FireButton")), Centre(moved));
}

TEST(TouchLayoutEditor, ControlsStayOnTheScreenAndOffEachOther) {
  EditorScene e("bounds");
  e.OpenEditor();
  TouchLayout& layout = *e.s.rig.canvas->GetComponent<TouchLayout>();
  // Measures the editor's working places, so the checks follow each edit before DoneButton is
  // tapped.
  auto rectOf = [&](const std::string& name) { return layout.RectAt(e.Editor().Working(name)); };
  const Vector2 canvas = layout.CanvasSize();
  // Dragged far past the right edge and over the aim button: it stops at the edge and beside AIM.
  e.Drag(Centre(rectOf("FireButton")), {900, 0});
  Rect fire = rectOf("FireButton");
  EXPECT_LE(fire.x + fire.width, canvas.x);
  // Aims the centre of FIRE exactly at the centre of AIM, the deepest overlap a drag can ask for.
  e.Drag(Centre(fire), Centre(rectOf("AimButton")) - Centre(fire));
  for (const std::string& other : layout.Names())
    EXPECT_TRUE(other == "FireButton" || !Overlap(rectOf("FireButton"), rectOf(other))) << other;

  // Sizes from 0.5x to 2x (growing stops short of a neighbour), opacity down to its floor.
  e.Drag(Centre(rectOf("MoveJoystick")), {500, 100});  // room to grow
  ASSERT_EQ(e.Editor().Selected(), "MoveJoystick");
  // Twenty taps are meant to run into the limit, so this checks the clamp and not the size of one
  // step.
  for (int i = 0; i < 20; ++i) e.TapOn("SmallerButton");
  EXPECT_FLOAT_EQ(e.Editor().Working("MoveJoystick").scale, 0.5f);
  for (int i = 0; i < 20; ++i) e.TapOn("BiggerButton");
  // Where growth stops depends on the neighbours, so only a range is checked: larger than
  // designed, at most double.
  const float grown = e.Editor().Working("MoveJoystick").scale;
  EXPECT_GT(grown, 1.0f);
  EXPECT_LE(grown, 2.0f);
  for (const std::string& other : layout.Names())
    EXPECT_TRUE(other == "MoveJoystick" || !Overlap(rectOf("MoveJoystick"), rectOf(other))) << other;
  for (int i = 0; i < 20; ++i) e.TapOn("FainterButton");
  EXPECT_FLOAT_EQ(e.Editor().Working("MoveJoystick").opacity, 0.2f);
  e.TapOn("DoneButton");
  const Image* stick = e.s.rig.joystick->gameObject->GetComponent<Image>();
  // The opacity multiplies the image's own alpha instead of replacing it: 0.3 x 0.2 = 0.06.
  EXPECT_NEAR(stick->color.a, 0.3f * 0.2f, 1e-5f);
  EXPECT_NE(e.File().find("control MoveJoystick"), std::string::npos);

  // Reset: every control as designed, and nothing of the layout left in the file.
  e.TapOn("TouchLayoutButton");
  e.TapOn("ResetLayoutButton");
  e.TapOn("DoneButton");
  for (const std::string& name : layout.Names()) EXPECT_EQ(layout.Current(name), layout.Default(name)) << name;
  // Stored places are lines that begin with "control " and the name, as looked for above, so the
  // bare prefix finds a leftover of any control.
  EXPECT_EQ(e.File().find("control "), std::string::npos) << e.File();
}

}  // namespace

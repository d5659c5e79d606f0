/*
 * Feeds raw input events between engine frames and reads back the state that each frame shows.
 * Events wait for the next frame, and a finger or key goes through one press or release per frame,
 * so a tap that is over before the frame still shows its start and its end on two frames. Later
 * tests bring events in from a script, take scripts through text and back, and replay a recorded
 * run in a second engine. Fixture frames last 1/60 s, which the expected ramps and script times
 * rest on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputDriver.h"

namespace platform {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The engine is declared before the reference because members are initialised in that order. Each
// test gets a new fixture, so no held key or finger carries over.
struct InputFixture : ::testing::Test {
  Engine engine;
  Input& input = engine.Service<Input>();
  void Frame() { engine.Frame(kFrame); }
};

// Touches are looked up by index, not by finger: finger 3 is the only one down, so it sits at
// index 0.
TEST_F(InputFixture, TouchPhasesCrossOverFrames) {
  input.FeedTouch(3, TouchAction::Down, {100, 50});
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 3);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(0, 0));

  // Two moves in one frame add up into one delta.
  input.FeedTouch(3, TouchAction::Move, {110, 50});
  input.FeedTouch(3, TouchAction::Move, {120, 60});
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).position, Vector2(120, 60));
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(20, 10));

  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(0, 0));

  // The lift moves the finger too, from x 120 to 125, hence a delta of 5. The ended touch stays
  // listed for this one frame and is gone on the next.
  input.FeedTouch(3, TouchAction::Up, {125, 60});
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(5, 0));
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
}

// Waiting is per finger: finger 0's move and lift are held back behind its press, while finger 1's
// press still shows in the first frame.
TEST_F(InputFixture, QuickTapIsSeenAsBeganThenEnded) {
  // Down, move and up between two frames: nothing is lost and the phases still cross frames.
  input.FeedTouch(0, TouchAction::Down, {10, 10});
  input.FeedTouch(0, TouchAction::Move, {14, 10});
  input.FeedTouch(0, TouchAction::Up, {14, 10});
  input.FeedTouch(1, TouchAction::Down, {500, 300});
  Frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  // The position is that of the press, not (14, 10), since the move has not been applied yet.
  EXPECT_EQ(input.GetTouch(0).position, Vector2(10, 10));
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
  // The move and the lift that waited land together: one ended touch carrying the motion.
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(4, 0));
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);
  // Finger 0 has left the list, so finger 1 moves from index 1 to index 0. An index is good for
  // one frame only; the finger id is what lasts.
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 1);
}

TEST_F(InputFixture, CancelAndStrayEvents) {
  input.FeedTouch(7, TouchAction::Move, {1, 1});  // no such finger: ignored
  input.FeedTouch(7, TouchAction::Up, {1, 1});
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
  input.FeedTouch(7, TouchAction::Down, {1, 1});
  Frame();
  input.FeedTouch(7, TouchAction::Down, {9, 9});  // repeat of a held finger: ignored
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  // The cancel event carries no position of its own. The touch keeps its last one, which is still
  // (1, 1) because the repeated press at (9, 9) was dropped.
  input.FeedTouch(7, TouchAction::Cancel, {});
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(input.GetTouch(0).position, Vector2(1, 1));
}

// One mouse button is visible in three ways: as a button number, as the key Mouse1 and as the
// named button Fire2. All three must agree.
TEST_F(InputFixture, KeysDownHeldUpAcrossFrames) {
  input.FeedKey(KeyCode::R, true);
  input.FeedKey(KeyCode::R, false);  // released before the frame: shows next frame
  input.FeedMouseButton(1, true);
  Frame();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::R));
  EXPECT_TRUE(input.GetKey(KeyCode::R));
  EXPECT_FALSE(input.GetKeyUp(KeyCode::R));
  EXPECT_TRUE(input.GetMouseButtonDown(1));
  EXPECT_TRUE(input.GetKey(KeyCode::Mouse1));
  EXPECT_TRUE(input.GetButtonDown("Fire2"));
  Frame();
  EXPECT_FALSE(input.GetKeyDown(KeyCode::R));
  EXPECT_FALSE(input.GetKey(KeyCode::R));
  // On the frame that shows the release, the key already reads as not held.
  EXPECT_TRUE(input.GetKeyUp(KeyCode::R));
  EXPECT_TRUE(input.GetMouseButton(1));
  EXPECT_FALSE(input.GetMouseButtonDown(1));
  EXPECT_TRUE(input.GetButton("Fire2"));
  Frame();
  EXPECT_FALSE(input.GetKeyUp(KeyCode::R));
  // Mouse button 1 is still held here, so anyKeyDown reports new presses and not held keys.
  EXPECT_FALSE(input.anyKeyDown());
}

TEST_F(InputFixture, KeyAxesRampAndSnap) {
  // Sensitivity and gravity 3 per second: 1/60 s frames move the value by 0.05.
  input.FeedKey(KeyCode::D, true);
  Frame();
  EXPECT_NEAR(input.GetAxis("Horizontal"), 0.05f, 1e-5f);
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
  // The value is at 0.05 and 30 more steps would take it to 1.55; it must stop at exactly 1. The
  // raw value has no ramp and was 1 from the first frame.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);
  // Reversing snaps through zero at once.
  input.FeedKey(KeyCode::D, false);
  // Both changes land in one frame. Without the snap the value would only fall from 1 towards
  // 0.95; instead it restarts from 0 and takes one step to -0.05.
  input.FeedKey(KeyCode::LeftArrow, true);
  Frame();
  EXPECT_NEAR(input.GetAxis("Horizontal"), -0.05f, 1e-5f);
  // With no key held the value falls back by 0.05 a frame and has to end on exactly 0, without
  // overshooting.
  input.FeedKey(KeyCode::LeftArrow, false);
  Frame();
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
}

// Motion adds up over the frame and is scaled by 0.1: (20 + 10) * 0.1 = 3 and -10 * 0.1 = -1. The
// position is simply that of the last event.
TEST_F(InputFixture, MouseAxesFollowThisFramesMotion) {
  input.FeedMouseMotion({600, 300}, {20, -10});
  input.FeedMouseMotion({610, 300}, {10, 0});
  Frame();
  EXPECT_NEAR(input.GetAxis("Mouse X"), 3.0f, 1e-5f);
  EXPECT_NEAR(input.GetAxis("Mouse Y"), -1.0f, 1e-5f);
  EXPECT_EQ(input.mousePosition(), Vector2(610, 300));
  Frame();
  EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(input.mousePosition(), Vector2(610, 300));
}

TEST_F(InputFixture, TouchesCanDriveTheMouse) {
  input.FeedTouch(0, TouchAction::Down, {100, 100});
  Frame();
  EXPECT_FALSE(input.GetMouseButton(0));  // off by default
  EXPECT_EQ(input.PrimaryPointerPosition(), Vector2(100, 100));
  // Turned on while the finger is already down, so the mouse press shows on the next frame
  // although the touch began earlier. The axes use the finger's motion of (30, -10), scaled as for
  // a real mouse.
  input.simulateMouseWithTouches = true;
  input.FeedTouch(0, TouchAction::Move, {130, 90});
  input.FeedTouch(1, TouchAction::Down, {900, 90});  // only the first finger counts
  Frame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition(), Vector2(130, 90));
  EXPECT_NEAR(input.GetAxis("Mouse X"), 3.0f, 1e-5f);
  EXPECT_NEAR(input.GetAxis("Mouse Y"), -1.0f, 1e-5f);
  input.FeedTouch(0, TouchAction::Up, {130, 90});
  Frame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  Frame();  // the second finger is first now and presses again
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition(), Vector2(900, 90));
}

// Capture has to start before the lookups. The axis and the button query use the same unknown name
// and together log one error.
TEST_F(InputFixture, UnknownAxisLogsOnceAndReadsZero) {
  engine.log.StartCapture();
  EXPECT_EQ(input.GetAxis("Jetpack"), 0.0f);
  EXPECT_FALSE(input.GetButton("Jetpack"));
  EXPECT_EQ(engine.log.Count(LogLevel::Error, "'Jetpack'"), 1u);
}

// The tap goes down on frame 3 and up two frames later, on frame 5. In the strings 0 is Began, 2
// is Stationary and 3 is Ended.
TEST_F(InputFixture, ScriptFeedsAtFramesAndTimes) {
  InputScript s;
  s.Tap(3, 0, {50, 50}, 2);
  s.AtTime(0.1, InputEvent::KeyEvent(KeyCode::Space, true));  // frame 7 starts at 6/60 = 0.1 s
  input.Play(s);
  std::vector<std::string> seen;
  for (int f = 1; f <= 8; ++f) {
    Frame();
    if (input.touchCount() > 0) seen.push_back(std::to_string(f) + ":touch" + std::to_string(int(input.GetTouch(0).phase)));
    if (input.GetKeyDown(KeyCode::Space)) seen.push_back(std::to_string(f) + ":space");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"3:touch0", "4:touch2", "5:touch3", "7:space"}));
  EXPECT_FALSE(input.Playing());
}

// Values such as 0.1f and -0.333333343f have no exact short decimal form, so the text must carry
// enough digits to give back the same bits.
TEST(InputScript, TextRoundTripAndErrors) {
  InputScript s;
  s.AddFrameDelta(1, 1.0 / 60.0);
  s.At(1, InputEvent::TouchEvent(2, TouchAction::Down, {0.1f, 719.9f}));
  s.At(2, InputEvent::KeyEvent(KeyCode::LeftShift, true));
  s.At(2, InputEvent::Motion({1, 2}, {-0.333333343f, 4}));
  s.At(3, InputEvent::Wheel(-1));
  s.AtTime(2.5, InputEvent::TouchEvent(2, TouchAction::Cancel, {}));
  std::string error;
  auto back = InputScript::Parse(s.ToText(), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->ToText(), s.ToText());
  EXPECT_EQ(*back->DeltaOf(1), 1.0 / 60.0);
  // Index 2 is the motion event: frame deltas are kept apart from the items, so the touch and the
  // key come before it.
  EXPECT_EQ(back->Items()[2].event.delta.x, -0.333333343f);

  struct Bad {
    const char* text;
    const char* why;
  };
  for (const Bad& b : {Bad{"key 1 down Jetpack", "line 1: unknown key"}, Bad{"\n\ntouch 0 down 1 2 3", "line 3: bad frame"},
                       Bad{"touch 2 slide 1 2 3", "unknown touch action"}, Bad{"frame 1", "expected 'frame"},
                       Bad{"mouse @x 1 2 3 4", "bad time"}, Bad{"jump 1", "unknown item"}}) {
    EXPECT_FALSE(InputScript::Parse(b.text, &error)) << b.text;
    EXPECT_NE(error.find(b.why), std::string::npos) << b.text << " -> " << error;
  }
}

// A recorded run, replayed in a fresh engine, sees the very same input frame by frame.
TEST(InputRecording, ReplayReproducesTheRun) {
  // Packs a frame's input into one string, so that whole runs compare with a single check. The
  // Vertical axis is included because its ramp depends on frame length as well as on keys.
  auto snapshot = [](const Input& in) {
    std::string s;
    for (const Touch& t : in.Touches())
      s += std::to_string(t.fingerId) + "/" + std::to_string(int(t.phase)) + "/" + std::to_string(t.position.x) + " ";
    s += in.GetKey(KeyCode::W) ? "W" : "-";
    s += in.GetKeyDown(KeyCode::W) ? "v" : "-";
    s += std::to_string(in.GetAxis("Vertical"));
    return s;
  };
  // Uneven on purpose of the check: a replay at a fixed step would give other axis values.
  const double deltas[] = {1.0 / 60, 1.0 / 30, 0.0071, 1.0 / 60, 0.02, 1.0 / 60};
  std::vector<std::string> original;
  std::string text;
  {
    // This engine lives only inside the block; the text is all that passes to the replay.
    Engine e;
    Input& in = e.Service<Input>();
    in.StartRecording();
    for (int f = 0; f < 6; ++f) {
      if (f == 0) in.FeedTouch(1, TouchAction::Down, {200, 100});
      if (f == 1) {
        in.FeedTouch(1, TouchAction::Move, {230, 100});
        in.FeedTouch(1, TouchAction::Up, {230, 100});
        in.FeedKey(KeyCode::W, true);
      }
      if (f == 4) in.FeedKey(KeyCode::W, false);
      RecordedFrame(e, deltas[f]);
      original.push_back(snapshot(in));
    }
    text = in.Recording().ToText();
  }
  auto rec = InputScript::Parse(text);
  ASSERT_TRUE(rec);
  Engine e;
  Input& in = e.Service<Input>();
  std::vector<std::string> replayed;
  std::vector<float> fed;
  // The hook runs in each replayed frame once input is up to date, and must be set before Replay
  // starts.
  e.draw = [&] {
    replayed.push_back(snapshot(in));
    fed.push_back(e.time.unscaledDeltaTime);
  };
  EXPECT_EQ(Replay(e, *rec), 6);
  EXPECT_EQ(replayed, original);
  // The engine hands out the delta as a float, so the recorded double is narrowed before the exact
  // comparison.
  for (int f = 0; f < 6; ++f) EXPECT_EQ(fed[f], static_cast<float>(deltas[f]));
}

// The device in use follows what the player touched last; a mouse click acting as a touch, motion
// of a free mouse and a stick resting near its centre change nothing.
TEST_F(InputFixture, TheDeviceInUseFollowsTheLastOneUsed) {
  // The steps share one input and run in order, so a step that should change nothing expects the
  // device of the row above. The first row relies on Touch being the starting device.
  struct Step {
    const char* what;
    InputEvent event;
    bool cursorLocked;
    InputDevice after;
  };
  const Step steps[] = {
      {"free mouse motion", InputEvent::Motion({10, 10}, {5, 0}), false, InputDevice::Touch},
      {"key", InputEvent::KeyEvent(KeyCode::W, true), false, InputDevice::KeyboardMouse},
      {"finger", InputEvent::TouchEvent(0, TouchAction::Down, {5, 5}), false, InputDevice::Touch},
      {"captured mouse motion", InputEvent::Motion({-1, -1}, {3, 1}), true, InputDevice::KeyboardMouse},
      {"the mouse as a finger", InputEvent::TouchEvent(Input::kMouseFinger, TouchAction::Down, {5, 5}), false,
       InputDevice::KeyboardMouse},
      {"stick near rest", InputEvent::Axis(PadAxis::LeftX, 0.3f), false, InputDevice::KeyboardMouse},
      {"stick pushed", InputEvent::Axis(PadAxis::LeftY, -0.8f), false, InputDevice::Gamepad},
      {"wheel", InputEvent::Wheel(1.0f), false, InputDevice::KeyboardMouse},
      {"pad button", InputEvent::KeyEvent(KeyCode::PadA, true), false, InputDevice::Gamepad},
      {"front end says", InputEvent::DeviceEvent(InputDevice::Touch), false, InputDevice::Touch},
  };
  for (const Step& st : steps) {
    input.cursorLocked = st.cursorLocked;
    input.Feed(st.event);
    Frame();
    EXPECT_EQ(input.device(), st.after) << st.what;
  }
  // The push of 0.3 was too small to switch devices, yet its value is stored, and both axes hold
  // it over later frames without new events.
  EXPECT_FLOAT_EQ(input.GetPadAxis(PadAxis::LeftX), 0.3f);
  EXPECT_FLOAT_EQ(input.GetPadAxis(PadAxis::LeftY), -0.8f);
}

}  // namespace
}  // namespace platform

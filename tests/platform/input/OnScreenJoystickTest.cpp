/*
 * Touches an on-screen stick in a UI test scene and checks the movement values that reach its
 * output. The finger's offset from the centre becomes a raw deflection, which is limited to length
 * 1, then inverted and multiplied, and written to the holder. Lifting the finger or releasing
 * everything under the canvas writes zero. The same holder also takes a sprint button and the
 * keyboard, so the last tests check that these sources do not overwrite each other while idle.
 */
#include <gtest/gtest.h>

#include "platform/input/MovementInput.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/input/OnScreenSprintButton.h"
#include "platform/input/PlayerInput.h"
#include "tests/platform/ui/UITestScene.h"

namespace platform {
namespace {

using testing::UIScene;

// A 200x200 stick centred at (200, 200): an offset of 8 px is a raw deflection of 0.1.
struct Stick : ::testing::Test {
  // The scene comes first because the members below are created in its engine.
  UIScene s;
  GameObject* player = s.engine.CreateGameObject("Player");
  MovementInput* holder = player->AddComponent<MovementInput>();
  GameObject* area = s.Element("Joystick", 100, 100, 200, 200);
  GameObject* knob = s.Element("Handle", 0, 0, 40, 40, area);
  OnScreenJoystick* stick = area->AddComponent<OnScreenJoystick>();
  Stick() {
    // With the pivot in the middle, the anchored position is the stick's centre, the point from
    // which offsets are measured.
    area->GetComponent<UIRect>()->SetPivot({0.5f, 0.5f});
    area->GetComponent<UIRect>()->SetAnchoredPosition({200, 200});
    stick->output = holder;
    stick->handleRect = knob->GetComponent<UIRect>();
  }
};

TEST_F(Stick, OutputRule) {
  struct Case {
    const char* name;
    Vector2 offset;
    bool invertX, invertY;
    float magnitude;
    Vector2 raw, move;
  };
  // In the fifth case (-40, 16) / 80 gives (-0.5, 0.2); x is flipped and both are doubled to (1,
  // 0.4). That is longer than 1, so the limit comes before the multiplier.
  const Case cases[] = {
      {"0.3 on one axis", {24, 0}, false, false, 1, {0.3f, 0}, {0.3f, 0}},
      {"0.32 on one axis", {0, 25.6f}, false, false, 1, {0, 0.32f}, {0, 0.32f}},
      {"beyond the rim: raw kept, move limited", {100, 0}, false, false, 1, {1.25f, 0}, {1, 0}},
      {"diagonal limited to length 1", {80, -80}, false, false, 1, {1, -1}, {0.70710678f, -0.70710678f}},
      {"inverted x, magnitude 2", {-40, 16}, true, false, 2, {-0.5f, 0.2f}, {1.0f, 0.4f}},
      {"inverted y after the limit", {0, -120}, false, true, 1, {0, -1.5f}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stick->invertXOutputValue = c.invertX;
    stick->invertYOutputValue = c.invertY;
    stick->magnitudeMultiplier = c.magnitude;
    const Vector2 centre{200, 200};
    // Pressed slightly off centre, yet an offset of 24 must read 0.3: deflection is measured from
    // the centre, not from the press.
    s.Touch(0, TouchAction::Down, centre + Vector2(1, 1));
    s.Touch(0, TouchAction::Move, centre + c.offset);
    EXPECT_NEAR(stick->RawDeflection().x, c.raw.x, 1e-5f);
    EXPECT_NEAR(stick->RawDeflection().y, c.raw.y, 1e-5f);
    EXPECT_NEAR(holder->move.x, c.move.x, 1e-5f);
    EXPECT_NEAR(holder->move.y, c.move.y, 1e-5f);
    s.Touch(0, TouchAction::Up, centre + c.offset);
    EXPECT_EQ(holder->move, Vector2(0, 0));
    EXPECT_EQ(stick->RawDeflection(), Vector2(0, 0));
  }
}

TEST_F(Stick, PressMovesTheKnobAndAReleaseAllStopsIt) {
  s.Touch(2, TouchAction::Down, {200 + 40, 200});  // the press itself steers
  EXPECT_NEAR(holder->move.x, 0.5f, 1e-5f);
  EXPECT_NEAR(knob->GetComponent<UIRect>()->AnchoredPosition().x, 25.0f, 1e-4f);  // 0.5 x range 50
  s.Touch(2, TouchAction::Move, {200 + 400, 200});  // dragged far off the stick: still steering
  EXPECT_EQ(holder->move, Vector2(1, 0));
  // The finger is still down as far as the scene's touches go, so its later move must find no
  // stick to steer.
  s.ui.ReleaseAllUnder(s.canvasObject);
  EXPECT_EQ(holder->move, Vector2(0, 0));
  EXPECT_EQ(knob->GetComponent<UIRect>()->AnchoredPosition(), Vector2(0, 0));
  s.Touch(2, TouchAction::Move, {200 + 60, 200});  // the released finger no longer drives it
  EXPECT_EQ(holder->move, Vector2(0, 0));
}

TEST_F(Stick, SprintControlHoldsTheFlag) {
  auto* sprint = s.Element("Sprint", 1000, 100, 100, 100)->AddComponent<OnScreenSprintButton>();
  sprint->output = holder;
  s.Touch(5, TouchAction::Down, {1050, 150});
  EXPECT_TRUE(holder->sprint);
  s.Touch(5, TouchAction::Up, {1050, 150});
  EXPECT_FALSE(holder->sprint);
}

TEST_F(Stick, KeyboardWritesOnlyOnChangeAndAutoSwitchFollowsTheDevice) {
  auto* pi = player->AddComponent<PlayerInput>();
  // Nothing was assigned: the component found the holder on its own game object, and the rest of
  // the test depends on it.
  ASSERT_EQ(pi->movement.get(), holder);
  s.input.FeedKey(KeyCode::W, true);
  s.input.FeedKey(KeyCode::D, true);
  s.input.FeedKey(KeyCode::LeftShift, true);
  s.Frame();
  EXPECT_NEAR(holder->move.x, 0.70710678f, 1e-5f);
  EXPECT_NEAR(holder->move.y, 0.70710678f, 1e-5f);
  EXPECT_TRUE(holder->sprint);
  s.input.FeedKey(KeyCode::W, false);
  s.input.FeedKey(KeyCode::D, false);
  s.input.FeedKey(KeyCode::LeftShift, false);
  // Letting go is a change too, so the keyboard writes zero once and then stays quiet.
  s.Frame();
  EXPECT_EQ(holder->move, Vector2(0, 0));

  // The stick's value is not overwritten by an idle keyboard; touching switches the scheme.
  s.Touch(0, TouchAction::Down, {240, 200});
  EXPECT_EQ(pi->currentControlScheme(), "Touch");
  EXPECT_NEAR(holder->move.x, 0.5f, 1e-5f);
  s.Touch(0, TouchAction::Up, {240, 200});
  s.input.FeedKey(KeyCode::S, true);
  s.Frame();
  EXPECT_EQ(pi->currentControlScheme(), "KeyboardMouse");
  EXPECT_EQ(holder->move, Vector2(0, -1));
  s.input.FeedKey(KeyCode::S, false);
  s.Frame();

  // With switching off the keyboard keeps working while the stick is used.
  pi->neverAutoSwitchControlSchemes = true;
  s.Touch(0, TouchAction::Down, {240, 200});
  EXPECT_EQ(pi->currentControlScheme(), "KeyboardMouse");
  s.input.FeedKey(KeyCode::A, true);
  s.Frame();
  // The finger still holds the stick at 0.5, but the key press is the newer change and replaces
  // it.
  EXPECT_EQ(holder->move, Vector2(-1, 0));
}

}  // namespace
}  // namespace platform

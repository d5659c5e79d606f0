#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/MovementInput.h"
#include "player/FixedTouchField.h"

using namespace platform;

// The pad writes last frame's pointer movement into the look vector while pressed, y inverted.
TEST(FixedTouchField, WritesLastFramesMovementWhilePressed) {
  Engine e;
  Input& in = e.Service<Input>();
  MovementInput* holder = e.CreateGameObject("holder")->AddComponent<MovementInput>();
  FixedTouchField* pad = e.CreateGameObject("pad")->AddComponent<FixedTouchField>();
  pad->fps = holder;

  in.FeedTouch(0, TouchAction::Down, {900, 300});
  e.Frame(0.02);
  PointerEventData enter;
  enter.pointerId = 0;
  enter.position = {900, 300};
  pad->OnPointerEnter(enter);
  EXPECT_TRUE(pad->Pressed);
  in.FeedTouch(0, TouchAction::Move, {910, 295});
  e.Frame(0.02);  // the one-touch frame arms the pad and measures the movement
  EXPECT_EQ(pad->TouchDist.x, 10.0f);
  EXPECT_EQ(pad->TouchDist.y, -5.0f);
  e.Frame(0.02);
  EXPECT_TRUE(holder->look == (Vector2{10.0f, 5.0f}));
  pad->OnPointerExit(enter);
  EXPECT_FALSE(pad->Pressed);
  EXPECT_TRUE(holder->look == Vector2{});
  e.Frame(0.02);
  EXPECT_TRUE(pad->TouchDist == Vector2{});
}

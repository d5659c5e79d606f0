/*
 * Checks touch look, walking, sprinting and roll locking on a full player rig. A test feeds
 * touches or writes straight into the rig's components, advances the engine by steps of 0.02 s,
 * and then reads the state the components reached. Each test builds its own scene, so tracked
 * fingers, pitch and speed never carry over.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/MovementInput.h"
#include "platform/physics/CharacterController.h"
#include "player/FirstPersonController.h"
#include "player/FirstPersonController2.h"
#include "player/LockRotation.h"
#include "tests/support/PlayerScene.h"
#include "weapons/Shooter.h"

using namespace platform;
using testing_support::PlayerScene;

// The boundary is strict: with a half width of 640, a touch at x = 640 is not tracked, while one
// at 641 is.
TEST(TouchLook, OnlyAFingerBeginningRightOfTheMiddleLooks) {
  struct Case {
    float x;
    bool looks;
  };
  for (Case c : {Case{640.0f, false}, Case{641.0f, true}, Case{100.0f, false}}) {
    PlayerScene s;
    Input& in = s.engine.Service<Input>();
    ASSERT_EQ(s.rig.look->halfScreenWidth, 640.0f);
    in.FeedTouch(7, TouchAction::Down, {c.x, 500});
    s.Steps(1);
    EXPECT_EQ(s.rig.look->rightFingerId == 7, c.looks) << c.x;
    // A second finger on the right while one is tracked is ignored.
    in.FeedTouch(8, TouchAction::Down, {900, 500});
    s.Steps(1);
    // In the other cases no finger is being tracked, so finger 8 is free to be picked up and
    // nothing is asserted about it.
    if (c.looks) {
      EXPECT_EQ(s.rig.look->rightFingerId, 7) << c.x;
    }
  }
}

TEST(TouchLook, PitchStopsAtNinetyAndAimingHalvesTheTurn) {
  PlayerScene s;
  FirstPersonController2* look = s.rig.look;
  look->rightFingerId = 1;
  look->lookInput = {0, 30};
  // LookAround is called without engine steps, so only its own arithmetic acts: 5 x 30 is 150
  // degrees of pitch, held at 90.
  for (int i = 0; i < 5; ++i) look->LookAround();
  EXPECT_EQ(look->cameraPitch, -90.0f);
  look->lookInput = {0, -10};
  // An unheld sum would stand at -150 and move only to -140, still beyond the limit; -80 shows
  // that the stored pitch itself is limited.
  look->LookAround();
  EXPECT_EQ(look->cameraPitch, -80.0f) << "reversing moves away from the limit at once";

  // The same drag turns half as far while aiming.
  Input& in = s.engine.Service<Input>();
  auto turnFor = [&](bool aiming) -> float {
    s.rig.pistol->aim = aiming;  // the gun in hand tells the look controller every step
    s.Steps(2);
    EXPECT_EQ(look->onAim, aiming);
    look->lookInput = {};  // the weapon sway clears it between drags
    float before = s.rig.body->transform.EulerAngles().y;
    in.FeedTouch(2, TouchAction::Down, {800, 300});
    // A frame after each touch event lets the controller see down, move and up separately.
    s.engine.Frame(0.02);
    in.FeedTouch(2, TouchAction::Move, {820, 300});
    s.engine.Frame(0.02);
    in.FeedTouch(2, TouchAction::Up, {820, 300});
    s.engine.Frame(0.02);
    // DeltaAngle takes the shortest signed difference, so a turn across 360 still measures
    // correctly: 350 to 10 gives 20.
    return Mathf::DeltaAngle(before, s.rig.body->transform.EulerAngles().y);
  };
  // Finger 1 was set by hand and no touch will ever lift it, so it must be cleared before finger 2
  // can be tracked.
  look->rightFingerId = -1;
  float hip = turnFor(false);
  float aimed = turnFor(true);
  // Without this, two turns of zero would pass the ratio check below.
  EXPECT_GT(hip, 0.0f);
  EXPECT_NEAR(aimed, hip * 0.5f, 1e-3f);
}

TEST(Movement, JoystickReleaseStopsHorizontalMotionInTheSameStep) {
  PlayerScene s;
  s.Steps(20);  // settle on the floor
  s.rig.input->move = {0, 1};
  s.Steps(30);
  ASSERT_GT(s.rig.movement->speed, 3.0f);
  s.rig.input->move = {0, 0};
  Vector3 before = s.rig.body->transform.Position();
  s.Steps(1);
  Vector3 after = s.rig.body->transform.Position();
  // At over 3 units per second, one more step of walking would cover at least 0.06, far above this
  // tolerance.
  EXPECT_NEAR(after.x, before.x, 1e-4f);
  EXPECT_NEAR(after.z, before.z, 1e-4f);
  EXPECT_LT(s.rig.movement->verticalVelocity, 0.0f) << "gravity still applies";
}

TEST(Movement, SprintSpeedSettlesAtExactlySevenAndAHalf) {
  PlayerScene s;
  s.Steps(20);
  s.rig.movement->SprintSpeed = 7.5f;
  s.rig.input->sprint = true;
  s.rig.input->move = {0, 1};
  std::vector<float> speeds;
  for (int i = 0; i < 60; ++i) {
    s.rig.movement->SprintSpeed = 7.5f;  // the hip gun writes 7.5 every step too
    s.Steps(1);
    speeds.push_back(s.rig.movement->speed);
  }
  // Exact equality requires the speed to land on the target, not merely approach it.
  EXPECT_EQ(speeds.back(), 7.5f);
  for (std::size_t i = 1; i < speeds.size(); ++i) {
    EXPECT_GE(speeds[i] + 1e-6f, speeds[i - 1]) << "rises toward the target";
    float scaled = speeds[i] * 1000.0f;
    EXPECT_NEAR(scaled, std::round(scaled), 1e-2f) << "three decimals";
  }
}

TEST(Movement, LockRotationKeepsTheStartingRoll) {
  PlayerScene s([](Engine& e, scenes::PlayerRig& rig) {
    GameObject* child = e.CreateGameObject("Rolled", &rig.body->transform);
    child->transform.SetLocalRotation(Quaternion::Euler(0, 0, 15));
    child->AddComponent<LockRotation>();
  });
  GameObject* child = s.engine.Find("Rolled");
  s.rig.body->transform.SetRotation(Quaternion::Euler(0, 40, 0));
  s.Steps(1);
  Vector3 e = child->transform.EulerAngles();
  // The yaw comes from the turned body, the roll from the child's own start.
  EXPECT_NEAR(e.y, 40.0f, 1e-3f);
  EXPECT_NEAR(e.z, 15.0f, 1e-3f);
}

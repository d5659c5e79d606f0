/*
 * Checks that sprinting moves the arms and gun into a running pose and that stopping restores the
 * hip pose, also when a reload is interrupted. The sprint detector switches the arms' animator
 * between Idle and Running; tests step the scene and compare the animator state, the arms' local
 * transform and the muzzle's place in view.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "player/RunDetect.h"
#include "tests/support/PlayerScene.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"

using namespace platform;
using testing_support::PlayerScene;

namespace {

// The muzzle of the gun in hand, seen from the weapon camera.
Vector3 MuzzleInView(PlayerScene& s) {
  // A gun must be in hand, as the result is used unchecked. Measuring in the weapon camera's space
  // leaves the player's own position and heading out of the numbers.
  Shooter* gun = s.rig.weapons->Active();
  return s.rig.weaponCamera->transform->InverseTransformPoint(gun->holePoint->transform.Position());
}

}  // namespace

TEST(SprintPose, RunningLowersAndTurnsTheGunAndStoppingBringsItBack) {
  PlayerScene s;
  Animator* arms = s.rig.run->anim.get();
  ASSERT_NE(arms, nullptr) << "the sprint detector drives the arms' animator";
  s.Steps(5);
  ASSERT_TRUE(arms->IsInState("Idle"));
  const Vector3 rest = MuzzleInView(s);
  const Quaternion restTurn = arms->transform->LocalRotation();
  const Vector3 restPlace = arms->transform->LocalPosition();

  // Both rounds compare against the same rest pose, so any offset left behind by the first stop
  // would show in the second.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    s.rig.run->Run();
    s.Steps(1);
    // The state already reads Running after one step, while the blend may still be under way; the
    // pose is measured only once the transition has ended.
    EXPECT_TRUE(arms->IsInState("Running"));
    s.Steps(30);
    EXPECT_FALSE(arms->IsInTransition());
    const Vector3 running = MuzzleInView(s);
    EXPECT_LT(running.y, rest.y - 0.03f) << "the gun drops";
    EXPECT_GT(Quaternion::Angle(arms->transform->LocalRotation(), restTurn), 15.0f) << "and turns across the body";
    // The stride bounces the pose while running.
    float low = running.y, high = running.y;
    // Sampling 40 steps, or 0.8 s, catches the swing between the extremes, which a single reading
    // could miss.
    for (int i = 0; i < 40; ++i) {
      s.Steps(1);
      low = std::min(low, MuzzleInView(s).y);
      high = std::max(high, MuzzleInView(s).y);
    }
    EXPECT_GT(high - low, 0.005f);

    s.rig.run->Stop();
    s.Steps(1);
    EXPECT_TRUE(arms->IsInState("Idle"));
    s.Steps(30);
    // The arms' own pose is back exactly; the gun bob below them eases home on its own time.
    EXPECT_LT((arms->transform->LocalPosition() - restPlace).magnitude(), 1e-4f) << "back to the hip pose";
    EXPECT_LT((MuzzleInView(s) - rest).magnitude(), 0.03f);
    EXPECT_LT(Quaternion::Angle(arms->transform->LocalRotation(), restTurn), 0.01f);
  }
}

TEST(SprintPose, SprintingOutOfAReloadStillTakesTheRunningPose) {
  PlayerScene s;
  Animator* arms = s.rig.run->anim.get();
  Shooter* gun = s.rig.pistol;
  gun->CargadorOculto = 3;
  s.rig.weapons->reload();
  s.Steps(10);
  // Ensures that the sprint really interrupts a reload in progress; otherwise the checks below
  // would prove nothing about cancelling.
  ASSERT_TRUE(gun->isReloading);
  s.rig.run->Run();
  s.Steps(2);
  EXPECT_FALSE(gun->isReloading);
  EXPECT_TRUE(arms->IsInState("Running"));
  s.rig.run->Stop();
  // The wait gives a leftover trigger time to act before the state is read.
  s.Steps(20);
  EXPECT_TRUE(arms->IsInState("Idle")) << "a trigger the cancelled reload set does not pull the arms back to running";
}

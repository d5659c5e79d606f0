/*
 * Checks how look input becomes a tilt of the held gun, and that a shot's recoil shows in the same
 * step. The sway tests use a small scene of their own with just a look controller and a sway
 * holder; the recoil test needs the full player scene. Both depend on the order in which things
 * are read and updated within one frame.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "player/FirstPersonController2.h"
#include "scenes/common/PlayerRig.h"
#include "tests/support/PlayerScene.h"
#include "weapons/Recoil.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponSway.h"

using namespace platform;

namespace {
struct SwayFixture {
  Engine e;
  WeaponSway* sway = nullptr;
  FirstPersonController2* look = nullptr;
  // The builder runs inside LoadScene and fills the two pointers through this; registering it
  // creates nothing yet. The extra frame lets the components start before a test sets any input.
  SwayFixture() {
    e.scenes.Register("t", [this](Engine& en) {
      look = en.CreateGameObject("body")->AddComponent<FirstPersonController2>();
      sway = en.CreateGameObject("holder")->AddComponent<WeaponSway>();
      sway->fps = look;
      sway->smooth = 10.0f;
      sway->swayMultiplier = 1000.0f;
    });
    e.LoadScene("t");
    e.Frame(0.02);
  }
  // Angle in degrees away from the rest pose, whatever the axis, so 0 means settled.
  float Tilt() const { return Quaternion::Angle(sway->transform->LocalRotation(), Quaternion::identity()); }
};
}  // namespace

TEST(WeaponSway, WithoutALookFingerTheInputIsClearedAndTheGunSettles) {
  SwayFixture f;
  f.look->lookInput = {0.3f, 0.2f};
  f.e.Frame(0.02);
  EXPECT_EQ(f.look->lookInput, Vector2{}) << "a new look touch starts from a still view";
  // An input of 0.3 times the multiplier 1000 gives 300, although the input itself is already
  // zero: the sway reads it before clearing it.
  EXPECT_FLOAT_EQ(f.sway->mouseX, 300.0f);
  EXPECT_GT(f.Tilt(), 0.01f) << "the last drag still turns the gun for one step";
  f.e.Frame(0.02);
  EXPECT_TRUE(f.sway->targetRotation == Quaternion::identity());
  f.e.Run(2.0, 0.02);
  EXPECT_LT(f.Tilt(), 1e-3f);
}

TEST(WeaponSway, ALookingFingerKeepsItsInputAndTurnsTheGunATenthAsFar) {
  SwayFixture f;
  f.look->rightFingerId = 4;
  f.look->lookInput = {0.3f, 0.0f};
  f.e.Frame(0.02);
  EXPECT_EQ(f.look->lookInput, (Vector2{0.3f, 0.0f}));
  // mouseX 300, step 0.02, a tenth: 0.6 degrees about the up axis.
  EXPECT_TRUE(f.sway->targetRotation == Quaternion::AngleAxis(0.6f, Vector3::up()));
}

TEST(Recoil, TheGunsStepRunsBeforeItsRecoilsSoTheKickMovesTheGunInTheSameStep) {
  testing_support::PlayerScene s;
  Shooter* gun = s.rig.pistol;
  ASSERT_TRUE(gun->gameObject->ActiveInHierarchy());
  s.rig.weapons->AutoShootOn();
  const int before = gun->CargadorOculto;
  ASSERT_GT(s.StepsUntil([&] { return gun->CargadorOculto < before; }, 100), 0);
  // This is the first shot, so the recoil was at rest before it. Had it been updated ahead of the
  // gun, its rotation would still be zero here.
  EXPECT_LT(gun->recoil->currentRotation.x, 0.0f) << "the recoil stepped after the shot of this step";
}

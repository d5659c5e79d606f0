/*
 * Checks how each recoil() call moves the target rotation and position, how the gun and camera
 * follow over the next frames, and how aiming changes the kick. The tests read the targets
 * straight after the call, with no frame between, and run frames only to see the motion.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "weapons/Recoil.h"

using namespace platform;

namespace {
struct RecoilFixture {
  Engine e;
  Recoil* r = nullptr;
  GameObject* cam = nullptr;
  RecoilFixture() {
    e.scenes.Register("t", [this](Engine& en) {
      cam = en.CreateGameObject("cam");
      r = en.CreateGameObject("gun")->AddComponent<Recoil>();
      r->recoilX = -3.0f;
      r->recoilY = 1.4f;
      r->recoilZ = 3.0f;
      r->snappiness = 10.0f;
      r->returnAumount = 5.0f;
      r->kickBackZ = 0.02f;
      r->cam = cam;
    });
    e.LoadScene("t");
    // One frame lets the component start with the values set above, before a test changes them.
    e.Frame(0.02);
  }
};
}  // namespace

TEST(Recoil, BurstAccumulatesPitchAndReturnsToRest) {
  RecoilFixture f;
  for (int i = 0; i < 3; ++i) f.r->recoil();
  // No frame runs between the three kicks, so nothing has returned yet: 3 x -3 = -9 degrees of
  // pitch and 3 x -0.02 = -0.06 of push back.
  EXPECT_FLOAT_EQ(f.r->targetRotation.x, -9.0f);
  EXPECT_FLOAT_EQ(f.r->targetPosition.z, -0.06f);
  f.e.Run(0.2, 0.02);
  EXPECT_LT(f.r->currentRotation.x, -1.0f) << "the gun follows the kick";
  f.e.Run(3.0, 0.02);
  EXPECT_NEAR(f.r->currentRotation.x, 0.0f, 0.05f);
  EXPECT_NEAR(f.r->currentPosition.z, 0.0f, 1e-3f);
  EXPECT_TRUE(f.cam->transform.LocalRotation() == Quaternion::identity()) << "camera factor 0: it never moves";
}

TEST(Recoil, AimedValuesAreNeverCompounded) {
  RecoilFixture f;
  f.r->isAiming = true;
  f.r->recoil();
  f.r->recoil();
  // The second aimed kick must start from the hip value again: -3 / 1.7 is about -1.76, while
  // dividing twice would give about -1.04.
  EXPECT_FLOAT_EQ(f.r->recoilX, -3.0f / 1.7f);
  EXPECT_FLOAT_EQ(f.r->recoilY, 1.4f / 1.4f);
  EXPECT_FLOAT_EQ(f.r->recoilZ, 1.0f);
  EXPECT_FLOAT_EQ(f.r->snappiness, 20.0f);
  f.r->isAiming = false;
  f.r->recoil();
  EXPECT_FLOAT_EQ(f.r->recoilX, -3.0f);
  EXPECT_FLOAT_EQ(f.r->returnAumount, 5.0f);
  EXPECT_FALSE(f.r->isAds);
}

TEST(Recoil, SideAndRollKicksStayWithinTheirRangesAndThePitchIsFixed) {
  RecoilFixture f;
  for (int i = 0; i < 20; ++i) {
    const Vector3 before = f.r->targetRotation;
    f.r->recoil();
    const Vector3 kick = f.r->targetRotation - before;
    EXPECT_FLOAT_EQ(kick.x, -3.0f);
    // Side and roll may differ from kick to kick, so only their size is bounded; the small slack
    // covers rounding in the subtraction of accumulated targets.
    EXPECT_LE(std::fabs(kick.y), 1.4f + 1e-5f);
    EXPECT_LE(std::fabs(kick.z), 3.0f + 1e-5f);
  }
}

TEST(Recoil, TheCameraFollowsTheGunScaledAndTwoPointOneTimesHarderWhileAiming) {
  struct Case {
    bool aiming;
    float factor;
  };
  // While aiming the factor is 0.5 x 2.1 = 1.05, so the camera turns slightly further than the
  // gun.
  for (Case c : {Case{false, 0.5f}, Case{true, 0.5f * 2.1f}}) {
    RecoilFixture f;
    f.r->cameraRecoil = 0.5f;
    f.r->cr = 0.5f;  // the hip value saved at start
    f.r->isAiming = c.aiming;
    f.r->recoil();
    EXPECT_FLOAT_EQ(f.r->cameraRecoil, c.factor) << c.aiming;
    f.e.Run(0.1, 0.02);
    const Vector3 rot = f.r->currentRotation;
    // The gun must really have turned, or the comparisons below could pass with both rotations
    // still at rest.
    ASSERT_LT(rot.x, -0.1f);
    EXPECT_TRUE(f.cam->transform.LocalRotation() == Quaternion::Euler(rot * c.factor)) << c.aiming;
    EXPECT_TRUE(f.r->transform->LocalRotation() == Quaternion::Euler(rot));
  }
}

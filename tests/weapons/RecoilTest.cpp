#include <gtest/gtest.h>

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
    e.Frame(0.02);
  }
};
}  // namespace

TEST(Recoil, BurstAccumulatesPitchAndReturnsToRest) {
  RecoilFixture f;
  for (int i = 0; i < 3; ++i) f.r->recoil();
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

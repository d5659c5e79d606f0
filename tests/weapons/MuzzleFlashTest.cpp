/*
 * Checks the materials and size of the pistol's and rifle's muzzle flash, then fires the pistol
 * and measures where its flash appears and for how many steps.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/PlayerScene.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"

using namespace platform;
using testing_support::PlayerScene;

TEST(MuzzleFlash, ASmallSoftAdditiveBurstAtTheMuzzleForAFewSteps) {
  PlayerScene s;
  for (Shooter* gun : {s.rig.pistol, s.rig.rifle}) {
    SCOPED_TRACE(gun->gameObject->name);
    // Passing true includes inactive objects, needed because the flash is hidden between shots.
    std::vector<MeshRenderer*> parts = gun->muzzleflash->GetComponentsInChildren<MeshRenderer>(true);
    ASSERT_FALSE(parts.empty());
    for (MeshRenderer* r : parts) {
      EXPECT_EQ(r->material->blend, BlendMode::Additive);
      EXPECT_EQ(r->material->texture, TextureKind::Radial) << "soft-edged, not a disc";
      EXPECT_TRUE(r->material->unlit);
      // No wider than a hand: the gun is drawn some 30 cm from the eye.
      Vector3 size = r->transform->LossyScale();
      EXPECT_LT(std::max(size.x, size.y), 0.25f);
    }
  }
  Shooter* gun = s.rig.pistol;
  s.rig.weapons->AutoShootOn();
  ASSERT_GT(s.StepsUntil([&] { return gun->muzzleflash->ActiveSelf(); }, 10), 0);
  EXPECT_LT((gun->muzzleflash->transform.Position() - gun->holePoint->transform.Position()).magnitude(), 0.02f);
  // The added 1 is the step on which the flash was first seen; going dark two steps later gives 3,
  // or 0.06 s. If it never goes dark, StepsUntil returns -1, shown becomes 0 and the lower bound
  // fails.
  int shown = 1 + s.StepsUntil([&] { return !gun->muzzleflash->ActiveSelf(); }, 20);
  EXPECT_GE(shown, 2);
  EXPECT_LE(shown, 4) << "a few hundredths of a second";
}

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RenderScene.h"
#include "player/Player.h"
#include "tests/support/PlayerScene.h"

using namespace platform;
using testing_support::PlayerScene;

namespace {

struct HurtScene : PlayerScene {
  HurtScene() : p(rig.player) {}
  // A zombie's bite as its hit-frame event deals it.
  void Bite(int damage) {
    p->vida -= damage;
    p->d = 0.0f;
    p->UpdateUI();
    p->camAnimator->SetTrigger("damage");
  }
  std::string State() const { return p->camAnimator->CurrentStateName(); }
  float Weight() const { return p->volume->weight; }
  float Vignette() { return engine.Service<RenderScene>().BlendedPostEffects(*rig.camera).vignette; }
  Player* p;
};

}  // namespace

// The camera's hurt states, driven only by what the player record and a bite do.
TEST(HitFeedback, ABiteFlashesTheScreenAndLowHealthKeepsItRed) {
  HurtScene s;
  ASSERT_TRUE(s.p->camAnimator && s.p->volume);
  s.Steps(3);
  EXPECT_EQ(s.State(), "default");
  EXPECT_EQ(s.Weight(), 0.0f);
  EXPECT_EQ(s.Vignette(), 0.0f);

  // A bite at high health: a flash that fades back to normal.
  s.Bite(20);
  s.Steps(1);
  EXPECT_EQ(s.State(), "damage");
  EXPECT_GT(s.Weight(), 0.9f);
  EXPECT_GT(s.Vignette(), 0.8f) << "the renderer's edge tint follows the volume";
  s.Steps(8);
  const float fading = s.Weight();
  EXPECT_GT(fading, 0.0f);
  EXPECT_LT(fading, 0.9f);
  s.Steps(15);
  EXPECT_EQ(s.State(), "default");
  EXPECT_EQ(s.Weight(), 0.0f);

  // Down to 45: the flash settles into a lasting red look.
  s.Bite(35);
  ASSERT_EQ(s.p->vida, 45);
  s.Steps(2);
  EXPECT_EQ(s.State(), "criticalDamage");
  EXPECT_GT(s.Weight(), 0.9f);
  s.Steps(100);
  EXPECT_EQ(s.State(), "criticalDamage");
  EXPECT_FLOAT_EQ(s.Weight(), 0.6f);

  // Bitten again while critical: another flash, then the lasting look again.
  s.Bite(15);
  s.Steps(1);
  EXPECT_EQ(s.State(), "criticalDamage");
  EXPECT_GT(s.Weight(), 0.9f);
  s.Steps(30);
  EXPECT_FLOAT_EQ(s.Weight(), 0.6f);

  // Regeneration from 30: the look stays, without a flash per point, until health reaches 46.
  float highest = 0.0f;
  const int steps = s.StepsUntil(
      [&] {
        if (s.p->vida <= 45) highest = std::max(highest, s.Weight());
        return s.p->vida >= 46;
      },
      1000);
  ASSERT_GT(steps, 0);
  EXPECT_FLOAT_EQ(highest, 0.6f);
  s.Steps(1);
  EXPECT_EQ(s.State(), "default");
  EXPECT_EQ(s.Weight(), 0.0f);
}

// A Chance revival after a death at low health comes back with a clear view.
TEST(HitFeedback, ARevivedPlayerSeesNormally) {
  HurtScene s;
  s.Steps(2);
  s.p->hasChance = true;
  s.Bite(60);
  s.Steps(40);
  ASSERT_EQ(s.State(), "criticalDamage");
  s.Bite(40);
  s.Steps(1);
  ASSERT_TRUE(s.p->murio);
  const int steps = s.StepsUntil([&] { return !s.p->murio; }, 400);
  ASSERT_GT(steps, 0);
  EXPECT_EQ(s.p->vida, 80);
  s.Steps(1);
  EXPECT_EQ(s.State(), "default");
  EXPECT_EQ(s.Weight(), 0.0f);
  s.Steps(60);
  EXPECT_EQ(s.Weight(), 0.0f);
}

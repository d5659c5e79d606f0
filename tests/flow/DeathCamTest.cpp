#include <gtest/gtest.h>

#include "flow/death_cam.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "tests/support/PlayerScene.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"

using namespace platform;
using testing_support::PlayerScene;

namespace {

death_cam* DeathCamera(Engine& e) {
  for (GameObject* g : e.AllObjects())
    if (auto* c = g->GetComponent<death_cam>()) return c;
  return nullptr;
}

void Kill(PlayerScene& s) {
  s.rig.player->vida = 0;
  s.rig.player->d = 0.0f;
  s.Steps(1);
}

}  // namespace

TEST(DeathCam, PermanentDeathShowsStatsFliesAndReturnsToTheMenuAt24s) {
  PlayerScene s;
  bool menu = false;
  s.engine.scenes.Register("Menu", [&](Engine&) { menu = true; });
  Player* p = s.rig.player;
  p->kills = 7;
  const Vector3 died = s.rig.body->transform.Position();
  Kill(s);
  ASSERT_TRUE(p->murio);
  death_cam* cam = DeathCamera(s.engine);
  ASSERT_NE(cam, nullptr);
  s.Steps(1);
  EXPECT_FALSE(s.engine.Find("Canvas")) << "the HUD is hidden";
  EXPECT_TRUE(p->panel->ActiveSelf());
  EXPECT_EQ(p->text[0]->text, "Player 1");
  EXPECT_EQ(p->text[2]->text, "7");
  EXPECT_TRUE(cam->audioSource->IsPlaying());
  // Three seconds where it was made, one unit above the body...
  s.Steps(140);
  EXPECT_TRUE(cam->transform->Position() == (died + Vector3{0, 1, 0}));
  // ...then at the flight start, facing yaw -90 and gliding 1.3 units per second.
  s.Steps(20);
  Vector3 a = cam->transform->Position();
  EXPECT_LT((a - p->vectorForDeadCam).magnitude(), 0.5f);
  EXPECT_NEAR(cam->transform->EulerAngles().y, 270.0f, 1e-3f);
  s.Steps(50);
  Vector3 b = cam->transform->Position();
  EXPECT_NEAR((b - a).magnitude(), 1.3f, 0.05f);
  EXPECT_LT(b.x, a.x) << "yaw -90 looks toward -x";
  EXPECT_FALSE(menu);
  s.Steps(24 * 50 - 210 + 5);
  EXPECT_TRUE(menu);
}

TEST(DeathCam, ChanceRevivesAtTheRespawnPointWithoutPerks) {
  PlayerScene s;
  Player* p = s.rig.player;
  p->hasChance = true;
  p->hasPowered = true;
  s.rig.rifle->normalFireRate = 0.1f;
  s.rig.rifle->fireRate = 0.066f;
  s.rig.body->transform.SetPosition({3, 0, 4});
  Kill(s);
  EXPECT_TRUE(p->revivingText->gameObject->ActiveSelf());
  // 4 s until the HUD is back, 1 s more until the revival.
  s.Steps(4 * 50 + 25);
  EXPECT_TRUE(p->murio);
  EXPECT_TRUE(s.engine.Find("Canvas"));
  s.Steps(40);
  EXPECT_FALSE(p->murio);
  EXPECT_TRUE(s.rig.body->ActiveSelf());
  EXPECT_EQ(p->vida, 80);
  EXPECT_EQ(p->vidaPrivada, 100);
  EXPECT_TRUE(s.rig.body->transform.Position() == p->initPlayerPos);
  EXPECT_FALSE(p->hasChance || p->hasPowered);
  EXPECT_FLOAT_EQ(s.rig.rifle->fireRate, 0.1f) << "the fire-rate perk is undone";
  EXPECT_FALSE(p->revivingText->gameObject->ActiveSelf());
  EXPECT_EQ(DeathCamera(s.engine), nullptr) << "the death camera removed itself";
  EXPECT_TRUE(s.rig.weapons->Arma1->ActiveSelf()) << "the gun in hand is shown again";
}

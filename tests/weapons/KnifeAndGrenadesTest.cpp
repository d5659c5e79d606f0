#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "tests/support/PlayerScene.h"
#include "weapons/Explosive.h"
#include "weapons/GrenadeInsta.h"
#include "weapons/GrenadeRange.h"
#include "weapons/GrenadeScript.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "weapons/knife.h"
#include "zombies/Enemy.h"
#include "zombies/GetDamage.h"
#include "zombies/Spawneador.h"

using namespace platform;
using testing_support::PlayerScene;

namespace {

// A zombie standing still, facing the player: a body box from the feet to the shoulders and a head
// sphere, both tagged "Enemy" with their hit zones, as the zombie templates build them.
Enemy* StillZombie(Engine& e, Player* player, Vector3 at, float vida) {
  GameObject* spawnerObject = e.Find("Spawner");
  if (!spawnerObject) {
    spawnerObject = e.CreateGameObject("Spawner");
    auto* sp = spawnerObject->AddComponent<Spawneador>();
    sp->SetEnabled(false);
    sp->ronda = 1;
    sp->zr = sp->zrc = 9;
    sp->zrt = e.CreateGameObject("ZombiesLeft")->AddComponent<Text>();
  }
  GameObject* root = e.CreateGameObject("Zombie");
  root->SetTag("TargetFollow");
  root->transform.SetPosition(at);
  root->AddComponent<AudioSource>();
  auto* agent = root->AddComponent<NavMeshAgent>();
  agent->SetEnabled(false);
  auto* z = root->AddComponent<Enemy>();
  z->principal = true;
  z->IA = agent;
  z->vida = z->vidaPrivada = vida;
  z->objetivo = z->player = player->gameObject;
  z->pl = player;
  z->timeToDestroy = 5.0f;
  z->s = spawnerObject->GetComponent<Spawneador>();
  GameObject* body = e.CreateGameObject("Body", &root->transform);
  body->SetTag("Enemy");
  body->transform.SetLocalPosition({0.0f, 0.8f, 0.0f});
  auto* box = body->AddComponent<BoxCollider>();
  box->SetIsTrigger(true);
  box->SetSize({0.5f, 1.6f, 0.3f});
  auto* zone = body->AddComponent<GetDamage>();
  zone->en = z;
  GameObject* head = e.CreateGameObject("Head", &root->transform);
  head->SetTag("Enemy");
  head->transform.SetLocalPosition({0.0f, 1.8f, 0.0f});
  auto* sphere = head->AddComponent<SphereCollider>();
  sphere->SetIsTrigger(true);
  sphere->SetRadius(0.2f);
  head->AddComponent<GetDamage>()->en = z;
  z->bodyGet = zone;
  z->body = box;
  z->head = sphere;
  return z;
}

bool Shown(Shooter* gun) { return gun->gameObject->ActiveSelf(); }

}  // namespace

// The swing hides both guns for 0.95 s rounded up to whole steps, then brings back the slot in hand.
TEST(Knife, SwingHidesTheGunsAndBringsBackTheSlotInHand) {
  struct Case {
    const char* name;
    bool secondSlot;  // the rifle is in hand
    bool sameGun;     // both slots hold the pistol
  };
  for (const Case& c : {Case{"slot 1", false, false}, Case{"slot 2", true, false}, Case{"one gun twice", false, true}}) {
    SCOPED_TRACE(c.name);
    PlayerScene s;
    WeaponController* w = s.rig.weapons;
    if (c.secondSlot) {
      w->SwitchButton();
      s.Steps(12);
      ASSERT_TRUE(w->a2s);
    }
    if (c.sameGun) w->Arma2 = w->Arma1;
    Shooter* inHand = c.secondSlot ? s.rig.rifle : s.rig.pistol;
    Shooter* other = c.secondSlot ? s.rig.pistol : s.rig.rifle;
    s.rig.knife->Usar();
    ASSERT_TRUE(s.rig.knife->cuchillo->ActiveSelf());
    // 0.95 s is 47.5 steps of 0.02 s: hidden for 47 steps, back on the 48th.
    for (int step = 1; step <= 47; ++step) {
      s.Steps(1);
      ASSERT_FALSE(Shown(s.rig.pistol) || Shown(s.rig.rifle)) << "step " << step;
    }
    s.Steps(1);
    EXPECT_TRUE(Shown(inHand));
    EXPECT_EQ(Shown(other), false);
    EXPECT_FALSE(s.rig.knife->contar);
    EXPECT_FALSE(s.rig.knife->cuchillo->ActiveSelf());
  }
}

TEST(Knife, IgnoredWhileDrinking) {
  PlayerScene s;
  s.rig.player->isDrinking = true;
  s.rig.knife->Usar();
  s.Steps(3);
  EXPECT_FALSE(s.rig.knife->contar);
  EXPECT_TRUE(Shown(s.rig.pistol));
}

// The stab animation's hit moment releases the volume; it kills a round-1 zombie (150 health) in reach
// and is gone at once, and with nothing in reach it is gone 0.4 s after it appeared.
TEST(Knife, HitVolumeStrikesOnceOrExpires) {
  for (bool zombieInReach : {true, false}) {
    SCOPED_TRACE(zombieInReach);
    Enemy* z = nullptr;
    PlayerScene s([&](Engine& e, scenes::PlayerRig& rig) {
      z = StillZombie(e, rig.player, {0, 0, zombieInReach ? 1.1f : 8.0f}, 150.0f);
    });
    s.rig.player->points = 0;
    s.rig.knife->Usar();
    const int released = s.StepsUntil([&] { return s.engine.Find("KnifeHit(Clone)") || s.engine.Find("KnifeHit"); }, 40);
    if (zombieInReach) {
      s.Steps(2);
      EXPECT_TRUE(z->d) << "one thrust kills a round-1 zombie";
      EXPECT_EQ(s.rig.player->points, 130);
      EXPECT_EQ(s.rig.player->knifeKills, 1);
      GameObject* v = s.engine.Find("KnifeHit(Clone)") ? s.engine.Find("KnifeHit(Clone)") : s.engine.Find("KnifeHit");
      EXPECT_TRUE(!v || !v->GetComponent<BoxCollider>()) << "the zone took the volume's collider: it strikes once";
    } else {
      ASSERT_GT(released, 0) << "the stab animation raised its event";
      GameObject* v = s.engine.Find("KnifeHit(Clone)") ? s.engine.Find("KnifeHit(Clone)") : s.engine.Find("KnifeHit");
      Ref<GameObject> hit = v;
      // Released in the frame's animation events; its 0.4 s count from its first frame after that.
      s.Steps(20);
      EXPECT_TRUE(hit) << "still there before 0.4 s";
      s.Steps(1);
      EXPECT_FALSE(hit) << "gone at 0.4 s";
      EXPECT_EQ(z->vida, 150.0f);
    }
  }
}

// Throws through the hand's own animation events: each throw takes one from the stock and the text;
// the last one puts the hand away and hides the button; an empty stock keeps the hand away.
TEST(Grenades, StockThrowsAndTheLastOneHidesTheButton) {
  PlayerScene s;
  GrenadeScript* gs = s.rig.grenades;
  ASSERT_EQ(gs->quantity, 4);
  gs->quantity = 2;
  gs->WriteText();
  auto throwOne = [&] {
    gs->activate();
    s.Steps(5);
    gs->launch();
    s.Steps(40);  // the throw clip runs its events
  };
  gs->Grenades();
  ASSERT_TRUE(gs->g);
  EXPECT_FALSE(Shown(s.rig.pistol)) << "the gun in hand goes away for the grenade";
  throwOne();
  EXPECT_EQ(gs->quantity, 1);
  EXPECT_EQ(s.rig.hud.grenades->text, "1");
  EXPECT_TRUE(gs->g) << "the hand stays out while grenades are left";
  EXPECT_TRUE(gs->grenadeButton->ActiveSelf());
  throwOne();
  EXPECT_EQ(gs->quantity, 0);
  EXPECT_EQ(s.rig.hud.grenades->text, "0");
  EXPECT_FALSE(gs->g);
  EXPECT_FALSE(gs->Grenade->ActiveSelf());
  EXPECT_FALSE(gs->grenadeButton->ActiveSelf());
  EXPECT_TRUE(Shown(s.rig.pistol));
  gs->Grenades();
  EXPECT_FALSE(gs->g) << "an empty stock keeps the hand away";
  EXPECT_EQ(gs->thrown, 2);
}

// The throw control reaches only a hand that is out: a press with the hand away must not leave a
// trigger that throws by itself later.
TEST(Grenades, ThrowControlNeedsTheHandOut) {
  PlayerScene s;
  GrenadeScript* gs = s.rig.grenades;
  gs->activate();
  gs->launch();
  s.Steps(5);
  gs->Grenades();
  s.Steps(40);
  EXPECT_EQ(gs->quantity, 4);
}

// One blast: the player standing in it loses 90 once and his regeneration waits again; a zombie in it
// takes the blast damage once and pays 10; no zone flag is left set.
TEST(Grenades, OneBlastOneMarkAndOneHitOnThePlayer) {
  Enemy* z = nullptr;
  PlayerScene s([&](Engine& e, scenes::PlayerRig& rig) { z = StillZombie(e, rig.player, {0, 0, 2.0f}, 1000.0f); });
  Player* p = s.rig.player;
  p->points = 0;
  p->d = 5.0f;
  GrenadeInsta* thrower = s.rig.grenades->Grenade->GetComponent<GrenadeInsta>();
  // A grenade dropped at the player's feet with a short fuse.
  GameObject* g = s.engine.Instantiate(*thrower->Grenade, {0.0f, 0.3f, 1.0f}, Quaternion::identity());
  g->GetComponent<Explosive>()->damage = 300.0f;
  g->GetComponent<Explosive>()->TimeToActivate = 0.1f;
  s.Steps(30);
  EXPECT_EQ(p->vida, 10);
  EXPECT_LT(p->d, 0.7f) << "the regeneration delay started again";
  EXPECT_FLOAT_EQ(z->vida, 700.0f);
  EXPECT_EQ(p->points, 10);
  EXPECT_FALSE(z->cbody);
  EXPECT_EQ(s.engine.Find("Range"), nullptr) << "the blast volume lasts about 0.1 s";
  GameObject* blast = nullptr;
  for (GameObject* go : s.engine.AllObjects())
    if (go->name.rfind("GrenadeBlast", 0) == 0) blast = go;
  ASSERT_NE(blast, nullptr) << "the burst's fire and sound outlast its volume";
  EXPECT_TRUE(blast->GetComponent<AudioSource>()->IsPlaying()) << "the blast is heard";
}

// A blast settled while no gun is out (both hidden for a drink) still takes its damage and clears the
// body flag, so the zombie's next head kill pays as a head kill.
TEST(Grenades, LauncherBlastWithBothGunsHiddenLeavesNoFlag) {
  Enemy* z = nullptr;
  PlayerScene s([&](Engine& e, scenes::PlayerRig& rig) { z = StillZombie(e, rig.player, {0, 0, 6.0f}, 500.0f); });
  // The pistol was held once, then both guns went away.
  z->bodyGet->Tuvak();
  s.rig.weapons->bazinga();
  z->cbody = true;
  z->bodyGet->TuvakExplosivo();
  EXPECT_FLOAT_EQ(z->vida, 500.0f - s.rig.pistol->damage);
  EXPECT_FALSE(z->cbody);
}

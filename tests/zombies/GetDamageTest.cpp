/*
 * Settles gun, blast, knife and grenade hits on zombies and checks health, points and kills. Some
 * tests set the hit flags by hand and call the settlement method themselves; the others place a
 * trigger volume on the zombie and let physics contacts do the work in the following steps. Cases
 * in a table share one world, so they reset the player's counters at the start and remove their
 * zombie before the next one.
 */
#include "platform/physics/Rigidbody.h"
#include "tests/zombies/ZombieFixture.h"
#include "weapons/GrenadeRange.h"
#include "zombies/DamageRange.h"

using namespace platform;
using zombies_test::ZombieWorld;

namespace {

class GetDamageTest : public ZombieWorld {
 protected:
  void SetUp() override {
    ZombieWorld::SetUp();
    Step();  // the player starts: 100 health
    player->points = 0;
    player->totalPoints = 0;
  }

  // A small moving volume with a tag that enters whatever it is placed on.
  GameObject* Volume(const char* tag, Vector3 at, float radius = 0.1f) {
    GameObject* v = engine.CreateGameObject(tag);
    v->SetTag(tag);
    v->transform.SetPosition(at);
    auto* c = v->AddComponent<SphereCollider>();
    c->SetIsTrigger(true);
    c->SetRadius(radius);
    return v;
  }
};

// One settlement of hand-set flags. vida is the health at that moment, and a kill needs it at 0 or
// below; points is checked against both points and totalPoints.
struct GunCase {
  const char* name;
  bool body;
  bool head;
  float vida;
  bool alreadyDead;
  int points;
  int kills;
  int headshots;
  bool killed;
  bool cbodyAfter;
  bool cheadAfter;
};

TEST_F(GetDamageTest, GunSettlementTable) {
  // A hit pays 10, a body kill 60 and a head kill 100. With both flags set the body settles alone:
  // 60, no headshot, chead still set. A zombie already dead pays nothing and keeps its flags, and
  // health below 0 with no flag is not a kill.
  const GunCase cases[] = {
      {"body hit", true, false, 40.0f, false, 10, 0, 0, false, false, false},
      {"body kill at exactly 0", true, false, 0.0f, false, 60, 1, 0, true, false, false},
      {"head hit", false, true, 1.0f, false, 10, 0, 0, false, false, false},
      {"head kill below 0", false, true, -30.0f, false, 100, 1, 1, true, false, false},
      {"both flags: the body wins, chead stays", true, true, 0.0f, false, 60, 1, 0, true, false, true},
      {"body on a zombie already dead", true, false, -10.0f, true, 0, 0, 0, true, true, false},
      {"head on a zombie already dead", false, true, -10.0f, true, 0, 0, 0, true, false, true},
      {"neither flag", false, false, -10.0f, false, 0, 0, 0, false, false, false},
  };
  for (const GunCase& c : cases) {
    SCOPED_TRACE(c.name);
    player->points = player->totalPoints = player->kills = player->headshots = 0;
    Enemy* e = MakeZombie({0, 0, 10}).enemy;
    Step();
    e->d = c.alreadyDead;
    e->cbody = c.body;
    e->chead = c.head;
    e->vida = c.vida;
    e->bodyGet->Tuvak();
    EXPECT_EQ(player->points, c.points);
    EXPECT_EQ(player->totalPoints, c.points);
    EXPECT_EQ(player->kills, c.kills);
    EXPECT_EQ(player->headshots, c.headshots);
    EXPECT_EQ(e->d, c.killed);
    EXPECT_EQ(e->cbody, c.cbodyAfter);
    EXPECT_EQ(e->chead, c.cheadAfter);
    // The removal is carried out by the step, so the next zombie does not stand inside this one.
    engine.Destroy(e->gameObject);
    Step();
  }
}

TEST_F(GetDamageTest, SettlementRefreshesTheHeldGun) {
  Enemy* e = MakeZombie({0, 0, 10}).enemy;
  Step();
  e->cbody = true;
  e->bodyGet->Tuvak();
  EXPECT_EQ(e->bodyGet->sh.get(), gun);
  // Switching guns: the first active one below the player is the held one.
  gun->gameObject->SetActive(false);
  Shooter* other = engine.CreateGameObject("Gun2", &playerObject->transform)->AddComponent<Shooter>();
  e->cbody = true;
  e->bodyGet->Tuvak();
  EXPECT_EQ(e->bodyGet->sh.get(), other);
}

TEST_F(GetDamageTest, BlastTakesTheHeldGunsDamageAndAThirdAboveScaleOnePointFive) {
  // Up to and including scale 1.5 the blast takes the full 90 and leaves 10. Above it a third, 90
  // / 3 = 30, leaves 70. The points are 10 both ways.
  struct Case {
    float scale;
    float vidaAfter;
    int points;
  } cases[] = {{1.0f, 10.0f, 10}, {1.5f, 10.0f, 10}, {1.51f, 70.0f, 10}, {1.8f, 70.0f, 10}};
  gun->damage = 90.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    player->points = 0;
    Enemy* e = MakeZombie({0, 0, 10}, c.scale, 100.0f).enemy;
    Step();
    e->cbody = true;
    e->bodyGet->TuvakExplosivo();
    EXPECT_FLOAT_EQ(e->vida, c.vidaAfter);
    EXPECT_EQ(player->points, c.points);
    EXPECT_FALSE(e->cbody);
    engine.Destroy(e->gameObject);
    Step();
  }
}

TEST_F(GetDamageTest, BlastKillsPaySixtyOnceAndNeedTheBodyFlag) {
  gun->damage = 200.0f;
  Enemy* e = MakeZombie({0, 0, 10}).enemy;
  Step();
  // No flag is set yet, so the blast is ignored and the health stays at 100.
  e->bodyGet->TuvakExplosivo();
  EXPECT_FLOAT_EQ(e->vida, 100.0f);
  e->cbody = true;
  e->bodyGet->TuvakExplosivo();
  EXPECT_TRUE(e->d);
  EXPECT_EQ(player->points, 60);
  EXPECT_EQ(player->kills, 1);
  // Marked again after its death: a second payment would show as 120 points and 2 kills.
  e->cbody = true;
  e->bodyGet->TuvakExplosivo();
  EXPECT_EQ(player->points, 60);
  EXPECT_EQ(player->kills, 1);
}

TEST_F(GetDamageTest, KnifeStrikesTheBodyBoxOnlyAndOnce) {
  // A thrust takes 150: 300 leaves 150 and pays 10, while 150 leaves exactly 0 and pays 130 for
  // the kill. A zombie already dead still loses health, 100 to -50, but pays nothing.
  struct Case {
    const char* name;
    bool onHead;
    float vida;
    bool alreadyDead;
    float vidaAfter;
    int points;
    int kills;
  } cases[] = {
      {"head zone ignores it", true, 300.0f, false, 300.0f, 0, 0},
      {"body hit", false, 300.0f, false, 150.0f, 10, 0},
      {"round-one zombie dies from one thrust", false, 150.0f, false, 0.0f, 130, 1},
      {"already dead pays nothing", false, 100.0f, true, -50.0f, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    player->points = player->kills = 0;
    auto z = MakeZombie({0, 0, 10}, 1.0f, c.vida);
    Step();
    z.enemy->d = c.alreadyDead;
    GameObject* zone = c.onHead ? z.headZone : z.bodyZone;
    GameObject* knife = Volume("knife", zone->transform.Position());
    // A Ref turns false once its target is destroyed, where a plain pointer would dangle and could
    // not tell.
    Ref<SphereCollider> blade = knife->GetComponent<SphereCollider>();
    RunFor(0.1f);  // several steps inside the zone
    EXPECT_FLOAT_EQ(z.enemy->vida, c.vidaAfter);
    EXPECT_EQ(player->points, c.points);
    EXPECT_EQ(player->kills, c.kills);
    EXPECT_EQ(static_cast<bool>(blade), c.onHead) << "the body zone removes the knife's collider";
    engine.Destroy(knife);
    engine.Destroy(z.enemy->gameObject);
    Step();
  }
}

// A grenade's blast hurts every zombie it touches once, whether it reaches one zone or both, and
// whichever collider is older (the zone's contact may come before or after the blast's mark).
TEST_F(GetDamageTest, GrenadeHurtsEveryZombieItTouchesOnceWhateverTheContactOrder) {
  struct Case {
    const char* name;
    bool head, body;
    bool blastFirst;
  };
  const Case cases[] = {
      {"body only, zombie older", false, true, false}, {"body only, blast older", false, true, true},
      {"head only, zombie older", true, false, false}, {"head only, blast older", true, false, true},
      {"both zones, zombie older", true, true, false}, {"both zones, blast older", true, true, true},
  };
  const Vector3 at{0, 0, 10};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player->points = 0;
    // Head sphere 1.7..2.1 m, body box 0.4..1.4 m: a small blast on one, a tall one on both.
    const Vector3 centre = at + Vector3{0, c.head && c.body ? 1.5f : (c.head ? 1.9f : 0.9f), 0};
    // The tall blast spans 1.0 to 2.0 m, so it reaches below the body's top at 1.4 and above the
    // head's bottom at 1.7. The small ones, 0.8 to 1.0 and 1.8 to 2.0, stay inside one zone.
    const float radius = c.head && c.body ? 0.5f : 0.1f;
    GameObject* blast = nullptr;
    ZombieWorld::Zombie z{};
    auto makeBlast = [&] {
      blast = Volume("GrenadeRange", centre, radius);
      blast->AddComponent<GrenadeRange>()->d = 40.0f;
    };
    // Creation order decides which collider is older, and the step in between brings the first one
    // into the world before the second arrives.
    if (c.blastFirst) {
      makeBlast();
      Step();
      z = MakeZombie(at, 1.0f, 100.0f);
    } else {
      z = MakeZombie(at, 1.0f, 100.0f);
      Step();
      makeBlast();
    }
    // Two steps, so that a second settlement or a leftover mark has time to show.
    Step();
    Step();
    // 100 - 40 = 60 means one settlement; one for each of two zones would leave 20 health and pay
    // 20 points.
    EXPECT_FLOAT_EQ(z.enemy->vida, 60.0f);
    EXPECT_EQ(player->points, 10);
    EXPECT_FALSE(z.enemy->cbody) << "no mark outlives the blast";
    engine.Destroy(blast);
    engine.Destroy(z.enemy->gameObject);
    Step();
  }
}

TEST_F(GetDamageTest, BlastVolumeHurtsZombieAndPlayerThenGoesAtTheEndOfTheFrame) {
  gun->damage = 30.0f;
  auto z = MakeZombie({0, 0, 2}, 1.0f, 100.0f);
  auto* capsule = playerObject->AddComponent<BoxCollider>();
  capsule->SetSize({0.6f, 1.8f, 0.6f});
  Step();
  player->d = 3.0f;
  // One volume covering both: placed between them, wide enough to touch each.
  GameObject* blast = Volume("Blast", {0, 1, 1}, 1.8f);
  // Volume tagged the object with its name; the neutral tag leaves the damage to the DamageRange
  // component.
  blast->SetTag("Untagged");
  blast->AddComponent<DamageRange>();
  Ref<GameObject> alive = blast;
  Step();
  EXPECT_FALSE(alive) << "removed at the end of the frame it first touched something";
  // Head and body zones both entered the volume: each settles the blast once.
  EXPECT_FLOAT_EQ(z.enemy->vida, 40.0f);
  // Unlike the grenade, this blast takes the gun's 30 at both zones: 100 - 30 - 30 = 40 health,
  // and 2 x 10 = 20 points.
  EXPECT_EQ(player->points, 20);
  EXPECT_EQ(player->vida, 40);
  // Cleared, then the player's own step ran once at once and counted that step.
  EXPECT_NEAR(player->d, engine.time.fixedDeltaTime, 1e-6f);
}

}  // namespace

/*
 * Fires single shots along a fixed line and checks what they hurt, pay for and leave behind. The
 * fixture gives the gun named templates for holes and impacts, and Shoot sends a ray from z 0
 * along +z, so targets stand on that axis and the height picks body or head. Tests place their
 * targets, run a Step, fire, then read zombie health, player points and the number of cloned
 * objects. Those clone counts cover the whole scene, so the looping tests that count clones
 * destroy what a case made and Step again before the next one.
 */
#include <string>

#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "tests/zombies/ZombieFixture.h"

using namespace platform;
using zombies_test::ZombieWorld;

namespace {

// The centre of a scale 1 zombie's body box, which spans 0.4 to 1.4 m. The head sphere starts at
// 1.7 m, so a level ray here cannot touch it.
constexpr float kBodyHeight = 0.9f;
constexpr float kHeadHeight = 1.9f;

class ShotRaysTest : public ZombieWorld {
 protected:
  GameObject* hole = nullptr;
  GameObject* glassHole = nullptr;
  GameObject* impact = nullptr;

  void SetUp() override {
    ZombieWorld::SetUp();
    hole = engine.CreateTemplate("Hole");
    glassHole = engine.CreateTemplate("GlassHole");
    impact = engine.CreateTemplate("Impact");
    gun->hole = hole;
    gun->glassHole = glassHole;
    gun->enemyImpact = impact;
    gun->damage = 100.0f;
    GameObject* cam = engine.CreateGameObject("WeaponCamera");
    gun->CamaraDelArma = cam->AddComponent<Camera>();
    // Far behind the shooter, so the player's own record never stands in the way.
    playerObject->transform.SetPosition({0, 0, -50});
    Step();
  }

  // A zombie at z 5 is first met at z 4.85, because its body box is 0.3 deep.
  float Shoot(float height) {
    gun->PenetrarRayos({0, height, 0}, {0, 0, 1});
    return height;
  }

  // With the default size the near face lies 0.1 in front of the given z, and at y 1 the block
  // covers heights from -1 to 3, enough for both aiming heights.
  GameObject* Block(const char* tag, Vector3 at, Vector3 size = {4, 4, 0.2f}) {
    GameObject* go = engine.CreateGameObject(tag);
    go->SetTag(tag);
    go->transform.SetPosition(at);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
  }

  // The name must match in full, so "Hole" does not count "GlassHole(Clone)", and the templates,
  // which lack the suffix, stay out of the count. The result adds up over all shots whose clones
  // still exist.
  int Copies(const std::string& name) {
    int n = 0;
    for (GameObject* go : engine.AllObjects())
      if (go->name == name + "(Clone)") ++n;
    return n;
  }
};

struct PenetrationCase {
  const char* name;
  float height;
  std::vector<Vector3> zombies;  // root positions
  // Runs parallel to zombies and needs an entry for every one of them, because the check indexes
  // it by zombie.
  std::vector<float> lost;       // health each one loses
};

TEST_F(ShotRaysTest, PenetrationTable) {
  // With 100 damage, bodies in a row lose 100, 80 and 64: a factor of 0.8 per body passed. A head
  // takes 1.7 times the damage, 170, and the head behind it 0.85 of that, 144.5.
  const PenetrationCase cases[] = {
      {"three bodies within reach", kBodyHeight, {{0, 0, 5}, {0, 0, 7}, {0, 0, 9}}, {100, 80, 64}},
      {"head behind head", kHeadHeight, {{0, 0, 5}, {0, 0, 7}}, {170, 144.5f}},
      // The second zombie stands raised so its body crosses the ray; the third's head lies within
      // reach of it, so a ray that went on through that body would hurt both.
      {"a body behind a head ends the ray", kHeadHeight, {{0, 0, 5}, {0, 1, 6.5f}, {0, 0, 8.5f}}, {170, 0, 0}},
      {"a zombie 4 m behind is out of reach", kBodyHeight, {{0, 0, 5}, {0, 0, 9.2f}}, {100, 0}},
      {"one 3.4 m behind is in reach", kBodyHeight, {{0, 0, 5}, {0, 0, 8.4f}}, {100, 80}},
  };
  for (const PenetrationCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Enemy*> zs;
    // 1000 health outlasts the largest loss in the table, so no zombie dies and the health
    // difference is the damage dealt.
    for (Vector3 at : c.zombies) zs.push_back(MakeZombie(at, 1.0f, 1000.0f).enemy);
    Step();
    Shoot(c.height);
    for (std::size_t i = 0; i < zs.size(); ++i) {
      EXPECT_NEAR(1000.0f - zs[i]->vida, c.lost[i], 1e-3f) << "zombie " << i;
      EXPECT_FALSE(zs[i]->cbody || zs[i]->chead) << "the settlement clears the flags";
    }
    for (Enemy* z : zs) engine.Destroy(z->gameObject);
    Step();
  }
}

TEST_F(ShotRaysTest, EveryZombieHitIsSettledAndPaid) {
  // The first zombie loses 100 of its 50 health and dies for 60 points; the second loses 80 of
  // 500, lives and pays 10. Both rewards must arrive from the one shot, which shows that settling
  // does not stop at the first or last zombie.
  Enemy* a = MakeZombie({0, 0, 5}, 1.0f, 50.0f).enemy;
  Enemy* b = MakeZombie({0, 0, 7}, 1.0f, 500.0f).enemy;
  Step();
  player->points = 0;
  Shoot(kBodyHeight);
  EXPECT_TRUE(a->d);
  EXPECT_FALSE(b->d);
  EXPECT_EQ(player->points, 60 + 10);
  EXPECT_EQ(player->kills, 1);
  EXPECT_EQ(Copies("Impact"), 2);
}

TEST_F(ShotRaysTest, HolesOnlyFromACleanRay) {
  struct Case {
    const char* name;
    const char* surface;
    bool zombieInFront;
    int holes;
    int glassHoles;
  } cases[] = {
      {"clean ray on a wall", "Enviroment", false, 1, 0},
      {"wall behind a zombie", "Enviroment", true, 0, 0},
      {"clean ray on glass", "glass", false, 0, 1},
      {"glass behind a zombie", "glass", true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* surface = Block(c.surface, {0, 1, 7});
    Enemy* z = c.zombieInFront ? MakeZombie({0, 0, 5}, 1.0f, 1000.0f).enemy : nullptr;
    Step();
    Shoot(kBodyHeight);
    EXPECT_EQ(Copies("Hole"), c.holes);
    EXPECT_EQ(Copies("GlassHole"), c.glassHoles);
    for (GameObject* go : engine.AllObjects()) {
      if (go->name != "Hole(Clone)" && go->name != "GlassHole(Clone)") continue;
      // The block's centre is at z 7 and it is 0.2 thick, so the face toward the shooter is at
      // 6.9.
      EXPECT_NEAR(go->transform.Position().z, 6.9f, 1e-3f);
      // Turned to look along the reversed normal: into the wall.
      EXPECT_TRUE(go->transform.Forward() == Vector3::forward());
      if (go->name == "GlassHole(Clone)") {
        EXPECT_EQ(go->transform.Parent(), &surface->transform);
      }
      // A hole left here would be counted again in the next case.
      engine.Destroy(go);
    }
    engine.Destroy(surface);
    if (z) engine.Destroy(z->gameObject);
    Step();
  }
}

TEST_F(ShotRaysTest, OtherTagsAreSeenThroughAndRagdollsStopTheRay) {
  // A clean ray passes a volume of another tag and still marks the wall behind it.
  GameObject* shop = Block("Untagged", {0, 1, 3});
  shop->GetComponent<BoxCollider>()->SetIsTrigger(true);
  Block("Enviroment", {0, 1, 60});
  Step();
  Shoot(kBodyHeight);
  EXPECT_EQ(Copies("Hole"), 1);

  // The limb covers heights 0.5 to 1.5 at z 2, right in front of the zombie. It gets an impact
  // mark of its own, while the hole count stays at the 1 left by the first shot.
  GameObject* limb = Block("Ragdoll", {0, 1, 2}, {1, 1, 0.2f});
  Enemy* behind = MakeZombie({0, 0, 4}, 1.0f, 1000.0f).enemy;
  Step();
  Shoot(kBodyHeight);
  EXPECT_FLOAT_EQ(behind->vida, 1000.0f);
  EXPECT_EQ(Copies("Impact"), 1);
  EXPECT_EQ(Copies("Hole"), 1);
  (void)limb;
}

// The block carries the "Enemy" tag but no GetDamage. The ray goes on through it without an impact
// mark, yet is no longer clean, so the wall behind gets no hole.
TEST_F(ShotRaysTest, EnemyTagWithoutAZombieCountsAsPassed) {
  Block("Enemy", {0, 1, 3});
  Block("Enviroment", {0, 1, 5});
  Step();
  Shoot(kBodyHeight);
  EXPECT_EQ(Copies("Hole"), 0);
  EXPECT_EQ(Copies("Impact"), 0);
}

TEST_F(ShotRaysTest, TheSphereIsThrownTowardTheOrigin) {
  for (bool pellet : {false, true}) {
    SCOPED_TRACE(pellet);
    GameObject* sphere = engine.CreateGameObject("RitualSphere");
    sphere->SetTag("Sphere");
    sphere->transform.SetPosition({0, kBodyHeight, 6});
    sphere->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* body = sphere->AddComponent<Rigidbody>();
    // Kinematic, so gravity does not pull it off the line of fire during the Step before the shot.
    body->isKinematic = true;
    Step();
    if (pellet) {
      gun->CamaraDelArma->transform->SetPosition({0, kBodyHeight, 0});
      gun->ShotgunPellet();
    } else {
      Shoot(kBodyHeight);
    }
    // The near side of the sphere: centre z 6 minus radius 0.5. The expected velocity is this
    // world position divided by a negative number, not the ray's direction, so it also points
    // slightly down: -0.9 / 20 = -0.045 in y for a plain ray, and a third of that for a pellet.
    const Vector3 point{0, kBodyHeight, 5.5f};
    EXPECT_TRUE(body->velocity == point / (pellet ? -60.0f : -20.0f));
    EXPECT_EQ(Copies("Hole"), 1);
    for (GameObject* go : engine.AllObjects())
      if (go->name == "Hole(Clone)") {
        EXPECT_EQ(go->transform.Parent(), &sphere->transform);
        engine.Destroy(go);
      }
    engine.Destroy(sphere);
    Step();
  }
}

TEST_F(ShotRaysTest, EightPelletsEightSettlements) {
  for (float height : {kBodyHeight, kHeadHeight}) {
    SCOPED_TRACE(height);
    player->points = 0;
    Enemy* z = MakeZombie({0, 0, 5}, 1.0f, 1000.0f).enemy;
    gun->CamaraDelArma->transform->SetPosition({0, height, 0});
    gun->damage = 10.0f;
    // Without spread all eight pellets follow the same line from the weapon camera, so the total
    // is exact: 8 x 10 = 80 health on the body, 8 x 17 = 136 on the head. The pay is 10 per pellet
    // in both cases, as the zombie survives.
    gun->dispersionDeCadera = 0.0f;
    Step();
    for (int i = 0; i < 8; ++i) gun->ShotgunPellet();
    EXPECT_NEAR(1000.0f - z->vida, 8 * 10.0f * (height == kHeadHeight ? 1.7f : 1.0f), 1e-3f);
    EXPECT_EQ(player->points, 80);
    EXPECT_EQ(gun->en.get(), z);
    EXPECT_EQ(Copies("Impact"), 8);
    engine.Destroy(z->gameObject);
    for (GameObject* go : engine.AllObjects())
      if (go->name == "Impact(Clone)") engine.Destroy(go);
    Step();
  }
}

}  // namespace

#include <string>

#include "platform/nav/NavMeshAgent.h"
#include "scenes/zombies/ZombieTemplates.h"
#include "tests/zombies/ZombieFixture.h"

using namespace platform;
using zombies_test::ZombieWorld;

namespace {

// The zombies as the maps build them, shot where a player aims: every part of the visible body is
// a hit zone, and the zone decides the pay.
class ZombieHitZonesTest : public ZombieWorld {
 protected:
  scenes::ZombieAssets assets;

  void SetUp() override {
    ZombieWorld::SetUp();
    assets = scenes::MakeZombieAssets(engine);
    GameObject* wall = engine.CreateGameObject("Wall");
    wall->SetTag("Enviroment");
    wall->transform.SetPosition({0, 2, 12});
    wall->AddComponent<BoxCollider>()->SetSize({10, 6, 0.2f});
    hole = engine.CreateTemplate("Hole");
    gun->hole = hole;
  }

  int Holes() {
    int n = 0;
    for (GameObject* go : engine.AllObjects())
      if (go->name == "Hole(Clone)") ++n;
    return n;
  }

  GameObject* hole = nullptr;
};

TEST_F(ZombieHitZonesTest, FeetKneesChestAndHeadOfEveryKind) {
  struct Aim {
    const char* where;
    float height;  // at scale 1, metres above the feet
    bool head;
  } aims[] = {{"feet", 0.08f, false}, {"knees", 0.45f, false}, {"chest", 1.3f, false}, {"head", 1.69f, true}};
  for (const scenes::ZombieDesign* kind :
       {&scenes::LowZombie(), &scenes::MediumZombie(), &scenes::FastZombie(), &scenes::GiantZombie()}) {
    for (const Aim& aim : aims) {
      SCOPED_TRACE(kind->name + " " + aim.where);
      Enemy* e = scenes::BuildZombie(engine, *kind, assets, false, {0, 0, 6});
      // Facing the shooter; it stays where it is put.
      e->transform->SetRotation(Quaternion::Euler(0, 180, 0));
      e->IA->SetEnabled(false);
      e->principal = true;
      e->pl = player;
      e->s = spawner;
      Step();
      e->vida = 1.0f;
      player->points = player->kills = player->headshots = 0;
      gun->PenetrarRayos({0, aim.height * kind->scale, 0}, {0, 0, 1});
      EXPECT_TRUE(e->d) << "the shot missed the zombie";
      EXPECT_EQ(player->points, aim.head ? 100 : 60);
      EXPECT_EQ(player->kills, 1);
      EXPECT_EQ(player->headshots, aim.head ? 1 : 0);
      EXPECT_EQ(Holes(), 0) << "the shot went through to the wall";
      engine.Destroy(e->gameObject);
      for (GameObject* go : engine.AllObjects())
        if (go->name == "Hole(Clone)") engine.Destroy(go);
      Step();
    }
  }
}

}  // namespace

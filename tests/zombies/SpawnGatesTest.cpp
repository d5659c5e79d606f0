/*
 * Checks what decides where and when zombies may appear: gate volumes that switch spawn points on,
 * a second spawner with its own doors and long timer, and a logger of active objects. GateScene
 * builds on the player's rig, since a gate reacts to the player standing in it, while
 * ExtraSpawnerScene runs a bare engine and needs no player. Doors are bought by setting isBought
 * directly, and time passes in steps of 0.02 s, so 50 steps make a second. The timing checks
 * depend on that step length.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "shop/puerta.h"
#include "tests/support/PlayerScene.h"
#include "zombies/SceneObjectCounter.h"
#include "zombies/SpawnActivator.h"
#include "zombies/Spawner2.h"

using namespace platform;
using testing_support::PlayerScene;

namespace {

// A gate volume around the player's start with two spawn points, behind a door or not.
struct GateScene {
  SpawnActivator* gate = nullptr;
  puerta* door = nullptr;
  std::unique_ptr<PlayerScene> s;
  explicit GateScene(bool withDoor) {
    // The callback holds withDoor by reference, so it has to run before this constructor returns.
    // It also fills gate and door, which are null until then.
    s = std::make_unique<PlayerScene>([&](Engine& e, scenes::PlayerRig&) {
      GameObject* go = e.CreateGameObject("Gate");
      auto* box = go->AddComponent<BoxCollider>();
      box->SetIsTrigger(true);
      // Centred on the origin, the volume reaches 3 m to each side in x and z, so moving the
      // player to x 20 clearly leaves it.
      box->SetSize({6, 4, 6});
      gate = go->AddComponent<SpawnActivator>();
      for (int i = 0; i < 2; ++i) gate->spawnPoint.emplace_back(e.CreateGameObject("Point"));
      if (withDoor) {
        door = e.CreateGameObject("Door")->AddComponent<puerta>();
        gate->puerta = door;
      }
    });
  }
  // True only when all points are on. A false result therefore means at least one is off, not that
  // all are.
  bool PointsOn() const {
    bool on = true;
    for (const auto& p : gate->spawnPoint) on = on && p->ActiveSelf();
    return on;
  }
};

}  // namespace

TEST(SpawnActivator, AGateBehindADoorOpensOnTheStepAfterThePurchase) {
  GateScene g(true);
  g.s->Steps(5);
  EXPECT_FALSE(g.gate->transformEnabled) << "the player stands inside, but the door is shut";
  EXPECT_FALSE(g.PointsOn());
  // The player has been inside since the start and does not enter again, so the gate has to notice
  // the purchase during the stay and not just on entry.
  g.door->isBought = true;
  g.s->Steps(1);
  EXPECT_TRUE(g.gate->transformEnabled);
  EXPECT_TRUE(g.PointsOn());
  // Out of the volume: off at once.
  g.s->rig.body->transform.SetPosition({20, 0, 0});
  g.s->Steps(1);
  EXPECT_FALSE(g.gate->transformEnabled);
  EXPECT_FALSE(g.PointsOn());
}

TEST(SpawnActivator, AnAreaWithoutADoorOpensWhileThePlayerIsInside) {
  GateScene g(false);
  g.s->Steps(1);
  EXPECT_TRUE(g.gate->transformEnabled);
  EXPECT_TRUE(g.PointsOn());
  // Something else in the volume does not close it; only the player leaving does.
  GameObject* other = g.s->engine.CreateGameObject("Crate");
  other->transform.SetPosition({1, 1, 1});
  other->AddComponent<BoxCollider>();
  g.s->Steps(3);
  EXPECT_TRUE(g.gate->transformEnabled);
}

namespace {

// Four points stand at x 0, 10, 20 and 30, so a zombie's x tells which point it came from. The
// scene callback keeps a pointer to this struct and fills its members when the scene loads.
struct ExtraSpawnerScene {
  Engine engine;
  Spawner2* s2 = nullptr;
  std::vector<GameObject*> points;
  puerta* doorA = nullptr;
  puerta* doorB = nullptr;
  ExtraSpawnerScene() {
    engine.log.echoLevel = LogLevel::Error;
    engine.scenes.Register("Extra", [this](Engine& e) {
      GameObject* zombie = e.CreateTemplate("Giant");
      // Copies are found by this tag, and the exact counts in the tests rely on the template
      // itself not being found.
      zombie->SetTag("TargetFollow");
      s2 = e.CreateGameObject("Spawner2")->AddComponent<Spawner2>();
      s2->enemy = zombie;
      for (int i = 0; i < 4; ++i) {
        GameObject* p = e.CreateGameObject("Point" + std::to_string(i));
        p->transform.SetPosition({static_cast<float>(10 * i), 0, 0});
        points.push_back(p);
        s2->spawnPoint.emplace_back(p);
      }
      doorA = e.CreateGameObject("DoorA")->AddComponent<puerta>();
      doorB = e.CreateGameObject("DoorB")->AddComponent<puerta>();
      s2->puerta = {Ref<puerta>(doorA), Ref<puerta>(doorB)};
    });
    engine.LoadScene("Extra");
    engine.Frame(0.02);
  }
  std::vector<GameObject*> Zombies() { return engine.FindGameObjectsWithTag("TargetFollow"); }
};

}  // namespace

TEST(Spawner2, PlaceDependsOnTheFirstTwoDoors) {
  struct Case {
    const char* what;
    bool a, b;
    bool onlySecond;
  };
  // With neither door bought, all 40 zombies must come from the second point, x 10. Once either
  // door is bought the place varies, so the test asks for at least three different points rather
  // than a fixed pattern.
  const Case cases[] = {{"no door bought", false, false, true},
                        {"first door bought", true, false, false},
                        {"second door bought", false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExtraSpawnerScene s;
    s.doorA->isBought = c.a;
    s.doorB->isBought = c.b;
    std::set<float> xs;
    for (int i = 0; i < 40; ++i) s.s2->Spawn();
    for (GameObject* z : s.Zombies()) xs.insert(z->transform.Position().x);
    EXPECT_EQ(s.Zombies().size(), 40u);
    if (c.onlySecond) {
      EXPECT_EQ(xs, std::set<float>{10.0f});
    } else {
      EXPECT_GE(xs.size(), 3u);
    }
  }
}

TEST(Spawner2, AfterTheFirstSpawnOneEvery240To899Seconds) {
  ExtraSpawnerScene s;
  s.engine.Run(30.0, 0.02);
  EXPECT_TRUE(s.Zombies().empty()) << "idle until told";
  s.s2->Spawn();
  for (int spawn = 0; spawn < 4; ++spawn) {
    SCOPED_TRACE(spawn);
    // Has to be read before the wait, because the spawn that ends it may draw a new interval. An
    // interval of 240 means 12000 steps: nothing new after step 11999, one more zombie on step
    // 12000.
    const int interval = s.s2->RandomTemp;
    ASSERT_GE(interval, 240);
    ASSERT_LE(interval, 899);
    const std::size_t before = s.Zombies().size();
    const int steps = interval * 50;
    for (int i = 0; i < steps - 1; ++i) s.engine.Frame(0.02);
    EXPECT_EQ(s.Zombies().size(), before) << "one step early";
    s.engine.Frame(0.02);
    EXPECT_EQ(s.Zombies().size(), before + 1) << "on the step the interval names";
  }
}

TEST(SceneObjectCounter, LogsTheActiveObjects) {
  Engine engine;
  engine.log.echoLevel = LogLevel::Error;
  engine.scenes.Register("Count", [](Engine& e) {
    e.CreateGameObject("A");
    e.CreateGameObject("B")->SetActive(false);
    e.CreateGameObject("Counter")->AddComponent<SceneObjectCounter>();
  });
  // Capture starts before the scene loads, so a line logged as the counter starts is not missed.
  engine.log.StartCapture();
  engine.LoadScene("Count");
  engine.Frame(0.02);
  bool found = false;
  // The two are "A" and the counter's own object; "B" is inactive and left out.
  for (const auto& line : engine.log.Captured()) found = found || line.text == "Objetos activos en la escena: 2";
  EXPECT_TRUE(found);
}

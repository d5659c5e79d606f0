#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/input/Input.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "bot/Bot.h"
#include "player/Player.h"
#include "quest/DoNotTouch.h"
#include "quest/PutTheSphere.h"
#include "platform/ui/Button.h"
#include "shop/BebidasXD.h"
#include "shop/BoxController.h"
#include "shop/BuildWeapon.h"
#include "shop/BuyExplosive.h"
#include "shop/BuyWeapon.h"
#include "shop/BuyWeapon_Old.h"
#include "shop/puerta.h"
#include "zombies/Enemy.h"
#include "scenes/hangar/Hangar.h"
#include "scenes/hangar/HangarDesign.h"
#include "zombies/SpawnActivator.h"
#include "zombies/Spawneador.h"

using namespace platform;
using namespace scenes;

namespace {

struct HangarScene {
  Engine engine;
  HangarObjects map;
  HangarScene() {
    engine.log.echoLevel = LogLevel::Error;
    engine.scenes.Register(kHangar, [this](Engine& e) { map = BuildHangar(e); });
    engine.LoadScene(kHangar);
    engine.Frame(0.02);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(0.02);
  }
  // Every door as if bought: paid for, its panel out of the way (the surface is rebuilt by the caller).
  void OpenAll() {
    for (puerta* d : map.doors) {
      d->isBought = true;
      for (Collider* c : d->gameObject->GetComponentsInChildren<Collider>())
        if (!c->IsTrigger()) c->gameObject->SetActive(false);
    }
  }
  bool Reaches(Vector3 from, Vector3 to) {
    NavMeshPath path;
    return engine.Service<NavMesh>().CalculatePath(from, to, path) && path.status == NavMeshPathStatus::Complete;
  }
};

}  // namespace

// The doors shut their areas off until they open: closed, only the hall's spawn points reach the
// player; with the panels gone, every area does.
TEST(Hangar, DoorsCloseTheSideAreasAndOpenThemWhenGone) {
  HangarScene s;
  ASSERT_EQ(s.map.doors.size(), 2 * hangar::kDoorPairs.size());
  for (std::size_t i = 0; i < s.map.doors.size(); ++i) {
    const hangar::DoorPairDesign& pair = hangar::kDoorPairs[i / 2];
    EXPECT_EQ(s.map.doors[i]->gameObject->name, std::string("Door_") + pair.doors[i % 2].name);
    EXPECT_EQ(s.map.doors[i]->costo, pair.costo);
    EXPECT_EQ(s.map.doors[i]->doorReference.get(), s.map.doors[i ^ 1]);
  }
  const Vector3 start = hangar::kPlayerStart;
  for (std::size_t a = 0; a < s.map.gates.size(); ++a)
    for (const auto& point : s.map.gates[a]->spawnPoint)
      EXPECT_EQ(s.Reaches(start, point->transform.Position()), a == hangar::kStartArea) << point->name;
  s.OpenAll();
  s.engine.Service<NavMesh>().Build();
  for (GameObject* sp : s.map.spawnPoints) EXPECT_TRUE(s.Reaches(start, sp->transform.Position())) << sp->name;
  for (GameObject* sp : s.map.extraSpawnPoints) EXPECT_TRUE(s.Reaches(start, sp->transform.Position())) << sp->name;
}

// A part of a shop station (what the spots are kept free for).
bool OfAStation(const Collider& c) {
  const GameObject* root = c.gameObject->transform.Root()->gameObject;
  return root->GetComponent<BuyWeapon>() || root->GetComponent<BuyWeapon_Old>() || root->GetComponent<BoxController>() ||
         root->GetComponent<BuildWeapon>() || root->GetComponent<BebidasXD>() || root->GetComponent<BuyExplosive>();
}

TEST(Hangar, SpawnPointsTheStartAndTheShopSpotsAreClearOfGeometry) {
  HangarScene s;
  Physics& physics = s.engine.Service<Physics>();
  std::vector<std::pair<std::string, Vector3>> places;
  for (GameObject* sp : s.map.spawnPoints) places.emplace_back(sp->name, sp->transform.Position());
  for (GameObject* sp : s.map.extraSpawnPoints) places.emplace_back(sp->name, sp->transform.Position());
  places.emplace_back("start", hangar::kPlayerStart);
  const hangar::ShopPlacements& shop = hangar::kShop;
  for (const hangar::Spot& w : shop.wallWeapons) places.emplace_back("wall weapon", w.at);
  for (const hangar::Spot& w : shop.perkMachines) places.emplace_back("perk machine", w.at);
  places.emplace_back("box", shop.weaponBox.at);
  places.emplace_back("upgrade", shop.upgradeStation.at);
  places.emplace_back("grenades", shop.grenadeStation.at);
  for (const auto& [name, p] : places) {
    // A stations' spot is against a wall: only its middle must be free, not a body's width round it.
    const float r = name == "start" || name.rfind("Spawn", 0) == 0 || name.rfind("Extra", 0) == 0 ? 0.45f : 0.2f;
    for (float h : {0.5f, 1.0f, 1.5f})
      for (Collider* c : physics.OverlapSphere(p + Vector3{0, h, 0}, r, Layers::Mask(Layers::Default), false))
        if (!OfAStation(*c))
        ADD_FAILURE() << name << " touches " << c->gameObject->name << " at " << p.x << " " << p.y << " " << p.z;
    Vector3 on;
    EXPECT_TRUE(s.engine.Service<NavMesh>().SamplePosition(p, on, 1.0f)) << name;
  }
}

// Up the stairs on foot: with the door at the top gone, walking south from a stair's foot ends on
// the mezzanine.
TEST(Hangar, TheStairsLeadUpToTheMezzanine) {
  for (float x : {-hangar::kStairX, hangar::kStairX}) {
    SCOPED_TRACE(std::to_string(x));
    HangarScene s;
    s.OpenAll();
    GameObject* body = s.map.rig.body;
    body->transform.SetPositionAndRotation({x, 0, hangar::kStairFoot + 1.0f}, Quaternion::Euler(0, 180, 0));
    s.engine.Service<Physics>().SyncTransforms();
    Input& in = s.engine.Service<Input>();
    in.FeedKey(KeyCode::W, true);
    s.Steps(150);  // 3 s at 4 m/s: up the 8 m of stairs and a little way on
    in.FeedKey(KeyCode::W, false);
    s.Steps(5);
    const Vector3 end = body->transform.Position();
    EXPECT_NEAR(end.y, hangar::kMezzanineHeight, 0.1f);
    EXPECT_LT(end.z, hangar::kMezzanineFront - 0.5f);
  }
}

// The first round comes in the hall, where the player stands; in the workshop its gate opens.
TEST(Hangar, ZombiesComeInTheAreaThePlayerStandsIn) {
  HangarScene s;
  Spawneador* spawner = s.map.spawner;
  s.map.rig.player->vida = 100000;
  auto areaOf = [&](Vector3 p) {
    for (std::size_t a = 0; a < s.map.gates.size(); ++a)
      for (const auto& point : s.map.gates[a]->spawnPoint)
        if (Vector3::Distance(point->transform.Position(), p) < 0.3f) return static_cast<int>(a);
    return -1;
  };
  std::vector<const GameObject*> seen;
  std::vector<int> areas;
  for (int step = 0; step < 40 * 50 && spawner->z < 3; ++step) {
    s.Steps(1);
    for (GameObject* z : s.engine.FindGameObjectsWithTag("TargetFollow")) {
      if (z->name == "Zombie_Fixed" || std::find(seen.begin(), seen.end(), z) != seen.end()) continue;
      seen.push_back(z);
      areas.push_back(areaOf(z->transform.Position()));
    }
  }
  ASSERT_GE(areas.size(), 3u);
  for (int a : areas) EXPECT_EQ(a, hangar::kStartArea);
  const int workshop = 1;
  ASSERT_STREQ(hangar::kAreas[workshop].name, "Workshop");
  ASSERT_EQ(s.map.gates[workshop]->puerta.get(), s.map.doors[0]);
  s.map.rig.body->transform.SetPosition({-27.0f, 0, 0.5f});
  s.Steps(3);
  EXPECT_FALSE(s.map.gates[workshop]->transformEnabled) << "its door is not bought";
  s.map.doors[0]->isBought = true;
  s.Steps(1);
  EXPECT_TRUE(s.map.gates[workshop]->transformEnabled);
  EXPECT_FALSE(s.map.gates[hangar::kStartArea]->transformEnabled);
}

// A zombie in the workshop stays out while its doors are shut; bought at the door's button, the
// pair opens, the surface is rebuilt through the doorways and the zombie comes through to him.
TEST(Hangar, ZombiesReachThePlayerThroughABoughtDoor) {
  HangarScene s;
  s.map.spawner->SetEnabled(false);  // only the zombie placed here
  puerta* a = s.map.doors[0];
  puerta* b = s.map.doors[1];
  GameObject* z = s.engine.Instantiate(*s.map.zombies.low->gameObject, {-27.0f, 0, 0.5f}, Quaternion::identity());
  GameObject* body = s.map.rig.body;
  Player& p = *s.map.rig.player;
  // In the hall, just in front of the second doorway.
  body->transform.SetPosition(b->transform->Position() + Vector3{2.2f, 0, 0});
  s.engine.Service<Physics>().SyncTransforms();
  p.vida = 100000;
  s.Steps(500);
  EXPECT_GT(Vector3::Distance(z->transform.Position(), body->transform.Position()), 2.0f) << "shut doors keep it out";
  EXPECT_EQ(p.vida, 100000);
  ASSERT_TRUE(b->buyButton->gameObject->ActiveInHierarchy()) << "the door offers itself";
  p.points = a->costo + 50;
  b->buyButton->Click();
  EXPECT_TRUE(a->isBought);
  EXPECT_TRUE(b->isBought);
  EXPECT_EQ(p.points, 50);
  int steps = 0;
  while (p.vida == 100000 && steps < 1500) {
    s.Steps(1);
    ++steps;
  }
  EXPECT_LT(p.vida, 100000) << "the zombie came through a doorway and hit him";
}

// With the doors open (as bought), the bot walks every area of the hangar for the rocks and the
// sphere and starts the ritual, between the rounds' fights.
TEST(Hangar, WithTheDoorsOpenTheBotFinishesTheRitual) {
  HangarScene s;
  s.OpenAll();
  s.engine.Service<NavMesh>().Build();
  s.map.rig.player->vida = 1000000;  // the walk, not the fight, is under test
  Bot bot(s.engine, 5);
  bot.quest = true;
  PutTheSphere* pedestal = s.map.quest.pedestal;
  int frames = 0;
  for (; frames < 60 * 900 && !pedestal->ritual; ++frames) {
    bot.Act();
    s.engine.Frame(1.0 / 60.0);
  }
  EXPECT_TRUE(pedestal->ritual) << "rocks taken " << s.map.rig.player->findedTotalRocks << ", slots " << pedestal->rocks
                                << ", sphere placed " << pedestal->PutSphere;
  EXPECT_EQ(pedestal->rocks, 4);
  EXPECT_TRUE(s.map.quest.guard->robbed);
}

// Buying a door re-bakes the surface round its doorways, which numbers the cells afresh. Zombies
// whose re-path falls on the very next step walk on from where they stand, and the main zombie,
// off the surface in its pen under the hall, stays there.
TEST(Hangar, ABoughtDoorMovesNoZombieOffItsFloor) {
  HangarScene s;
  s.map.spawner->SetEnabled(false);  // only the zombies placed here
  puerta* door = s.map.doors[1];
  GameObject* body = s.map.rig.body;
  Player& p = *s.map.rig.player;
  body->transform.SetPosition(door->transform->Position() + Vector3{2.2f, 0, 0});
  s.engine.Service<Physics>().SyncTransforms();
  p.vida = 100000;
  // A crowd all over the hall, so some stand in cells the re-bake renumbers.
  for (int i = 0; i < 12; ++i) {
    const Vector3 at{-15.0f + 2.7f * static_cast<float>(i), 0, i % 2 ? -12.0f : 12.0f};
    s.engine.Instantiate(*s.map.zombies.low->gameObject, at, Quaternion::identity());
    s.map.zombies.low->principal = true;
  }
  GameObject* main = s.engine.Find("Zombie_Fixed");
  ASSERT_NE(main, nullptr);
  const Vector3 pen = main->transform.Position();
  s.Steps(150);  // past every zombie's first re-path
  p.points = door->costo;
  door->buyButton->Click();
  ASSERT_TRUE(door->isBought);
  NavMesh& nav = s.engine.Service<NavMesh>();
  const std::size_t closed = nav.CellCount();
  std::vector<Enemy*> zombies = s.engine.FindObjectsOfType<Enemy>();
  ASSERT_EQ(zombies.size(), 13u);
  std::vector<Vector3> last;
  for (Enemy* e : zombies) last.push_back(e->transform->Position());
  bool rebaked = false;
  for (int step = 0; step < 250; ++step) {
    s.Steps(1);
    if (!rebaked && nav.CellCount() != closed) {
      rebaked = true;
      // Every zombie re-paths on the first step after the re-bake.
      for (Enemy* e : zombies) e->st = 0.01f;
    }
    for (std::size_t i = 0; i < zombies.size(); ++i) {
      const Vector3 now = zombies[i]->transform->Position();
      ASSERT_LT(Vector3::Distance(now, last[i]), 0.3f)
          << zombies[i]->gameObject->name << " jumped to " << now.x << "," << now.y << "," << now.z << " at step " << step;
      last[i] = now;
    }
  }
  EXPECT_TRUE(rebaked) << "the doorways opened on the surface";
  const Vector3 now = main->transform.Position();
  EXPECT_EQ(Vector3::Distance(now, pen), 0.0f) << "the main zombie left its pen for " << now.x << "," << now.y << ","
                                               << now.z;
  EXPECT_FALSE(main->GetComponent<Enemy>()->d);
}

// With the main zombie gone (the low kind's template, and every copy's source of links), the
// rounds still fill and end: another kind stands in, finds the spawner and the player itself, and
// the bot's kills count down.
TEST(Hangar, RoundsGoOnWithoutTheMainZombie) {
  HangarScene s;
  s.engine.Destroy(s.engine.Find("Zombie_Fixed"));
  s.Steps(1);
  ASSERT_EQ(s.engine.Find("Zombie_Fixed"), nullptr);
  s.map.rig.player->vida = 1000000;  // the rounds, not the fight, are under test
  Bot bot(s.engine, 3);
  Spawneador* spawner = s.map.spawner;
  for (int frame = 0; frame < 60 * 240 && spawner->ronda < 3; ++frame) {
    bot.Act();
    s.engine.Frame(1.0 / 60.0);
  }
  EXPECT_GE(spawner->ronda, 3) << "round " << spawner->ronda << ": " << spawner->z << " of " << spawner->zpr
                               << " came, " << spawner->zr << " left";
  EXPECT_GE(s.map.rig.player->kills, 6 + 9);
}

// On the mezzanine right behind a shut door at the top of a stair, the player is out of the
// surface's reach from the hall: a zombie's path up the stair stops short of him. It still climbs
// to the end of that path, as close as it can come, and hits him from there.
TEST(Hangar, AZombieWhosePathStopsShortComesAsCloseAsItCanAndAttacks) {
  HangarScene s;
  s.map.spawner->SetEnabled(false);  // only the zombie placed here
  const float x = -hangar::kStairX;
  GameObject* body = s.map.rig.body;
  Player& p = *s.map.rig.player;
  body->transform.SetPositionAndRotation({x, hangar::kMezzanineHeight, hangar::kMezzanineFront - 1.0f},
                                         Quaternion::identity());
  s.engine.Service<Physics>().SyncTransforms();
  p.vida = 100000;
  GameObject* z =
      s.engine.Instantiate(*s.map.zombies.low->gameObject, {x, 0, hangar::kStairFoot + 2.0f}, Quaternion::identity());
  s.map.zombies.low->principal = true;
  Enemy* zombie = z->GetComponent<Enemy>();
  int steps = 0;
  while (p.vida == 100000 && steps < 30 * 50) {
    s.Steps(1);
    ++steps;
  }
  ASSERT_EQ(zombie->IA->PathStatus(), NavMeshPathStatus::Partial) << "the shut door keeps it off the mezzanine";
  const float apart = Vector3::Distance(z->transform.Position(), body->transform.Position());
  EXPECT_LT(p.vida, 100000) << "it stands " << apart << " m from him and never attacks";
  EXPECT_LE(apart, zombie->distanciaMinimaAtaque);
}

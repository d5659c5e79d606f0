#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/input/Input.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "scenes/skycity/SkyCity.h"
#include "scenes/skycity/SkyCityDesign.h"
#include "shop/puerta.h"
#include "weapons/GrenadeRange.h"
#include "zombies/Enemy.h"
#include "zombies/SpawnActivator.h"
#include "zombies/Spawneador.h"

using namespace platform;
using namespace scenes;

namespace {

// The map loaded and started, as the game opens it.
struct SkyCityScene {
  Engine engine;
  SkyCityObjects map;
  SkyCityScene() {
    engine.log.echoLevel = LogLevel::Error;
    engine.scenes.Register(kSkyCity, [this](Engine& e) { map = BuildSkyCity(e); });
    engine.LoadScene(kSkyCity);
    engine.Frame(0.02);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(0.02);
  }
  // The area whose spawn point a new zombie stands on, or -1.
  int AreaOf(Vector3 p) const {
    for (std::size_t a = 0; a < map.gates.size(); ++a)
      for (const auto& point : map.gates[a]->spawnPoint)
        if (Vector3::Distance(point->transform.Position(), p) < 0.3f) return static_cast<int>(a);
    return -1;
  }
  // One step, noting the area of every zombie that came up in it.
  void Watch() {
    Steps(1);
    for (GameObject* z : engine.FindGameObjectsWithTag("TargetFollow")) {
      if (z->name == "Zombie_Fixed" || std::find(seen.begin(), seen.end(), z) != seen.end()) continue;
      seen.push_back(z);
      arrivals.push_back(AreaOf(z->transform.Position()));
    }
  }
  // Runs until one more zombie has come up and returns its area (-2 when none did in time).
  int NextSpawnArea(int maxSteps) {
    const std::size_t before = arrivals.size();
    for (int i = 0; i < maxSteps && arrivals.size() == before; ++i) Watch();
    return arrivals.size() > before ? arrivals[before] : -2;
  }
  // Buys every door pair from its first door and waits for the doors to sink and the paths to mend.
  void OpenDoors() {
    Player* p = map.rig.player;
    for (std::size_t i = 0; i < map.shop.doors.size(); i += 2) {
      puerta* d = map.shop.doors[i];
      d->player = p;
      d->inFrontOfdoor = true;
      p->points += d->costo;
      d->Action();
    }
    Steps(80);
  }
  std::vector<const GameObject*> seen;
  std::vector<int> arrivals;
};

}  // namespace

TEST(SkyCity, EverySpawnPointReachesThePlayerOverTheNavigationSurface) {
  SkyCityScene s;
  s.OpenDoors();
  NavMesh& nav = s.engine.Service<NavMesh>();
  ASSERT_TRUE(nav.IsBuilt());
  ASSERT_EQ(s.map.spawnPoints.size(), 16u);
  const Vector3 player = s.map.rig.body->transform.Position();
  // The deck too: with the doors bought every area is open to the others, or zombies would pile up
  // behind a wall.
  const Vector3 targets[] = {player, {0, skycity::kDeckHeight, 14.0f}, {-17, 0, -10}, {18, 0, -1}};
  for (GameObject* sp : s.map.spawnPoints) {
    SCOPED_TRACE(sp->name);
    Vector3 on;
    ASSERT_TRUE(nav.SamplePosition(sp->transform.Position(), on, 0.6f)) << "spawn point off the walkable surface";
    EXPECT_NEAR(on.y, sp->transform.Position().y, 0.3f);
    for (Vector3 t : targets) {
      NavMeshPath path;
      ASSERT_TRUE(nav.CalculatePath(sp->transform.Position(), t, path));
      EXPECT_EQ(path.status, NavMeshPathStatus::Complete) << "to " << t.x << " " << t.y << " " << t.z;
    }
  }
}

// No pocket of floor is cut off: once the doors are bought, a zombie that steps anywhere on the roof
// can still reach the player.
TEST(SkyCity, EveryWalkablePlaceIsConnectedToThePlayer) {
  SkyCityScene s;
  s.OpenDoors();
  NavMesh& nav = s.engine.Service<NavMesh>();
  const Vector3 player = s.map.rig.body->transform.Position();
  int sampled = 0;
  for (float y : {0.0f, skycity::kDeckHeight})
    for (float x = -24.25f; x <= 24.25f; x += 0.5f)
      for (float z = -24.25f; z <= 24.25f; z += 0.5f) {
        // Floor level south of the deck, deck level on it (the tops of cover are not floor).
        if ((y > 0.0f) != (z > skycity::kDeckFront)) continue;
        Vector3 on;
        if (!nav.SamplePosition({x, y, z}, on, 0.3f) || std::fabs(on.y - y) > 0.15f) continue;
        ++sampled;
        NavMeshPath path;
        ASSERT_TRUE(nav.CalculatePath(on, player, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::Complete) << "cut off at " << on.x << " " << on.y << " " << on.z;
      }
  EXPECT_GT(sampled, 6000) << "most of the roof is walkable";
}

TEST(SkyCity, SpawnPointsAndTheStartAreClearOfGeometry) {
  SkyCityScene s;
  Physics& physics = s.engine.Service<Physics>();
  std::vector<Vector3> places;
  for (GameObject* sp : s.map.spawnPoints) places.push_back(sp->transform.Position());
  places.push_back(skycity::kPlayerStart);
  for (Vector3 p : places) {
    // A body-sized capsule standing there touches nothing solid but the floor under it.
    for (float h : {0.5f, 1.0f, 1.5f}) {
      for (Collider* c : physics.OverlapSphere(p + Vector3{0, h, 0}, 0.45f, Layers::Mask(Layers::Default), false))
        ADD_FAILURE() << c->gameObject->name << " at " << p.x << " " << p.y << " " << p.z;
    }
  }
}

// The ways up: with the deck's doors bought, walking north from the foot of the ramp and of the east
// stair ends on the deck; the west stair is fenced at the top.
TEST(SkyCity, RampAndStairsLeadUpToTheDeck) {
  const Vector3 starts[] = {{3.0f, 0, 1.5f}, {19.5f, 0, 4.0f}, {-19.5f, 0, 2.0f}};
  for (Vector3 start : starts) {
    SCOPED_TRACE(std::to_string(start.x));
    const bool fenced = start.x < -10.0f;
    SkyCityScene s;
    s.OpenDoors();
    GameObject* body = s.map.rig.body;
    body->transform.SetPositionAndRotation(start, Quaternion::identity());
    s.engine.Service<Physics>().SyncTransforms();
    Input& in = s.engine.Service<Input>();
    in.FeedKey(KeyCode::W, true);
    s.Steps(170);  // 3.4 s at 4 m/s: onto the deck, short of the cover on it
    in.FeedKey(KeyCode::W, false);
    s.Steps(5);
    Vector3 end = body->transform.Position();
    EXPECT_NEAR(end.y, skycity::kDeckHeight, fenced ? 0.3f : 0.1f);
    if (fenced) {
      EXPECT_LT(end.z, skycity::kDeckFront + 0.2f);
    } else {
      EXPECT_GT(end.z, skycity::kDeckFront + 1.0f);
    }
  }
}

// A round on the map: zombies climb up where the player is, find him and hurt him; when he moves to
// another area the next ones come up there.
TEST(SkyCity, ZombiesComeUpInThePlayersAreaAndReachHim) {
  SkyCityScene s;
  ASSERT_NE(s.engine.Find("Spawner"), nullptr);
  ASSERT_NE(s.engine.Find("Zombie_Fixed"), nullptr);
  EXPECT_EQ(s.map.rig.hud.zombiesLeft->text, "Zombies left: 6");
  EXPECT_EQ(s.NextSpawnArea(1000), skycity::kStartArea);
  EXPECT_EQ(s.NextSpawnArea(1000), skycity::kStartArea);
  for (int steps = 0; s.map.rig.player->vida == 100 && steps < 2000; ++steps) s.Watch();
  EXPECT_LT(s.map.rig.player->vida, 100) << "no zombie reached the player in 40 s";

  // Up on the deck, its doors bought, the plaza's spawn points close and the deck's open.
  s.map.rig.player->vida = 100000;  // keep him alive for the rest of the round
  s.OpenDoors();
  const int deck = 3;
  ASSERT_STREQ(skycity::kAreas[deck].name, "Deck");
  s.map.rig.body->transform.SetPosition({-3.0f, skycity::kDeckHeight, 20.0f});
  s.map.rig.player->vida = 100000;  // keep him alive for the rest of the round
  s.Steps(2);
  EXPECT_TRUE(s.map.gates[deck]->transformEnabled);
  EXPECT_FALSE(s.map.gates[skycity::kStartArea]->transformEnabled);
  EXPECT_EQ(s.NextSpawnArea(1000), deck);
  for (int area : s.arrivals) EXPECT_GE(area, 0) << "a zombie came up away from every spawn point";
}

// Every spawn of the first round finds the player's area open, also while he lies dead in it.
TEST(SkyCity, NoSpawnFindsEveryPointOffInTheFirstRound) {
  for (bool dies : {false, true}) {
    SCOPED_TRACE(dies ? "the player dies after the first spawn" : "the player lives");
    SkyCityScene s;
    s.engine.log.StartCapture();
    Spawneador* spawner = s.map.spawner;
    Player* player = s.map.rig.player;
    if (!dies) player->vida = 100000;
    while (spawner->z == 0) s.Watch();
    if (dies) {
      player->vida = 0;
      s.Watch();
      s.Watch();
      ASSERT_FALSE(s.map.rig.body->ActiveSelf()) << "the dead player is hidden";
    }
    // Until the round's last zombie came up, or until the death camera is about to leave the map.
    for (int step = 0; step < (dies ? 23 * 50 : 120 * 50) && spawner->z < skycity::kFirstQuota; ++step) s.Watch();
    EXPECT_GE(spawner->z, dies ? 3 : skycity::kFirstQuota);
    EXPECT_EQ(spawner->ronda, skycity::kFirstRound);
    EXPECT_EQ(s.engine.log.Count(LogLevel::Warning, "¡TODOS LOS SPAWN ESTÁN DESACTIVADOS!"), 0u);
    EXPECT_EQ(static_cast<int>(s.arrivals.size()), spawner->z);
    for (int area : s.arrivals) EXPECT_EQ(area, skycity::kStartArea);
  }
}

// Hidden in one area and shown again in another (a revival at the respawn point): the area he was
// hidden in closes and the new one opens.
TEST(SkyCity, APlayerShownAgainElsewhereClosesTheAreaHeWasHiddenIn) {
  SkyCityScene s;
  const int yard = 1;
  ASSERT_STREQ(skycity::kAreas[yard].name, "Yard");
  s.OpenDoors();
  GameObject* body = s.map.rig.body;
  body->transform.SetPosition({-17.0f, 0.0f, -6.0f});
  s.Steps(3);
  ASSERT_TRUE(s.map.gates[yard]->transformEnabled);
  ASSERT_FALSE(s.map.gates[skycity::kStartArea]->transformEnabled);
  body->SetActive(false);
  s.Steps(3);
  EXPECT_TRUE(s.map.gates[yard]->transformEnabled) << "hidden is not gone";
  EXPECT_TRUE(s.map.gates[yard]->spawnPoint[0]->ActiveSelf());
  body->transform.SetPosition(skycity::kPlayerStart);
  body->SetActive(true);
  s.Steps(3);
  EXPECT_FALSE(s.map.gates[yard]->transformEnabled);
  EXPECT_FALSE(s.map.gates[yard]->spawnPoint[0]->ActiveSelf());
  EXPECT_TRUE(s.map.gates[skycity::kStartArea]->transformEnabled);
}

// A zombie that comes up inside a live grenade blast dies in its first step, before it has started
// and taken its links from the main zombie: its death still counts down the round, and the player
// is paid the kill.
TEST(SkyCity, AZombieSpawnedIntoAGrenadeBlastStillCountsDown) {
  SkyCityScene s;
  Spawneador* spawner = s.map.spawner;
  Player& p = *s.map.rig.player;
  p.vida = 100000;
  // Round 3 on Hard brings only medium and fast zombies: copies of templates that hold no links.
  spawner->levelMode = Spawneador::Hard;
  spawner->ronda = 3;
  spawner->spawnTimer = 1000.0f;
  // One spawn point of his area, 6 m in front of him.
  GameObject* point = s.map.gates[skycity::kStartArea]->spawnPoint[0].get();
  spawner->sp.assign(1, point);
  const Vector3 at = point->transform.Position();
  Vector3 away = Vector3{-at.x, 0, -at.z}.normalized();
  GameObject* body = s.map.rig.body;
  body->transform.SetPositionAndRotation(at + away * 6.0f, Quaternion::LookRotation(-away));
  s.engine.Service<Physics>().SyncTransforms();
  s.Steps(5);
  const int left = spawner->zr, kills = p.kills, points = p.totalPoints;

  // G out and held to wind up, let go to throw; the zombie comes up while the blast is there.
  Input& in = s.engine.Service<Input>();
  in.FeedKey(KeyCode::G, true);
  s.Steps(15);
  in.FeedKey(KeyCode::G, false);
  GameObject* blast = nullptr;
  for (int i = 0; i < 400 && !blast; ++i) {
    s.Steps(1);
    if (GrenadeRange* g = s.engine.FindObjectOfType<GrenadeRange>()) blast = g->gameObject;
  }
  ASSERT_NE(blast, nullptr) << "the grenade burst";
  ASSERT_LT(Vector3::Distance(blast->transform.Position(), at), 2.0f) << "it burst by the spawn point";
  spawner->spawnTimer = 0.0f;
  s.Steps(1);
  ASSERT_EQ(spawner->z, 1) << "a zombie came up in the blast";
  Enemy* zombie = nullptr;
  for (Enemy* e : s.engine.FindObjectsOfType<Enemy>())
    if (!e->principal) zombie = e;
  ASSERT_NE(zombie, nullptr);
  EXPECT_TRUE(zombie->d) << "the blast killed it";
  EXPECT_EQ(spawner->zr, left - 1);
  EXPECT_EQ(s.map.rig.hud.zombiesLeft->text, "Zombies left: " + std::to_string(left - 1));
  EXPECT_EQ(p.kills, kills + 1);
  EXPECT_EQ(p.totalPoints, points + 60);
  // Started later, the dead zombie stays dead and silent.
  s.Steps(5);
  EXPECT_TRUE(zombie->d);
  EXPECT_LE(zombie->vida, 0.0f);
  EXPECT_EQ(spawner->zr, left - 1);
}

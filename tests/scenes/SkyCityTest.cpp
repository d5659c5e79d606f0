#include <gtest/gtest.h>

#include <string>

#include "platform/input/Input.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "scenes/skycity/SkyCity.h"
#include "scenes/skycity/SkyCityDesign.h"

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
};

}  // namespace

TEST(SkyCity, EverySpawnPointReachesThePlayerOverTheNavigationSurface) {
  SkyCityScene s;
  NavMesh& nav = s.engine.Service<NavMesh>();
  ASSERT_TRUE(nav.IsBuilt());
  ASSERT_EQ(s.map.spawnPoints.size(), 16u);
  const Vector3 player = s.map.rig.body->transform.Position();
  // The deck too: every area must be open to the others, or zombies would pile up behind a wall.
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

// The ways up: walking north from the foot of the ramp and of each stair ends on the deck.
TEST(SkyCity, RampAndStairsLeadUpToTheDeck) {
  const Vector3 starts[] = {{3.0f, 0, 1.5f}, {-19.5f, 0, 2.0f}, {19.5f, 0, 4.0f}};
  for (Vector3 start : starts) {
    SCOPED_TRACE(std::to_string(start.x));
    SkyCityScene s;
    GameObject* body = s.map.rig.body;
    body->transform.SetPositionAndRotation(start, Quaternion::identity());
    s.engine.Service<Physics>().SyncTransforms();
    Input& in = s.engine.Service<Input>();
    in.FeedKey(KeyCode::W, true);
    s.Steps(170);  // 3.4 s at 4 m/s: onto the deck, short of the cover on it
    in.FeedKey(KeyCode::W, false);
    s.Steps(5);
    Vector3 end = body->transform.Position();
    EXPECT_NEAR(end.y, skycity::kDeckHeight, 0.1f);
    EXPECT_GT(end.z, skycity::kDeckFront + 1.0f);
  }
}

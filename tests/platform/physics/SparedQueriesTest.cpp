#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace platform::testing {
namespace {

std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }

void AddBits(std::vector<std::uint32_t>& log, Vector3 v) {
  log.push_back(Bits(v.x));
  log.push_back(Bits(v.y));
  log.push_back(Bits(v.z));
}

GameObject* Mesh(PhysicsFixture& f, const char* name, Vector3 pos, std::vector<Vector3> verts, std::vector<int> tris) {
  GameObject* go = f.engine.CreateGameObject(name);
  go->transform.SetPosition(pos);
  go->AddComponent<MeshCollider>()->SetMesh(std::move(verts), std::move(tris));
  return go;
}

// A ramp of triangles rising along +z from z0 by rise over run, 6 m wide.
GameObject* MeshRamp(PhysicsFixture& f, float z0, float run, float rise) {
  return Mesh(f, "MeshRamp", {0, 0, z0}, {{-3, 0, 0}, {3, 0, 0}, {3, rise, run}, {-3, rise, run}, {-3, rise, run + 4},
                                          {3, rise, run + 4}},
              {0, 2, 1, 0, 3, 2, 3, 5, 2, 3, 4, 5});
}

constexpr int kIgnored = 12;  // a layer the character passes through

// The character's scripted walk through one scene: standing, walking into what is ahead, pressing
// diagonally, jumping and walking back. Logs every step's position, flags and ground.
struct Walk {
  std::vector<std::uint32_t> log;
  Physics::QuerySavings savings;
};

Walk WalkThrough(const std::function<void(PhysicsFixture&)>& build, bool spare) {
  PhysicsFixture f;
  f.physics.spareQueries = spare;
  f.physics.IgnoreLayerCollision(kIgnored, Layers::Player);
  f.Box("Floor", {0, -0.5f, 0}, {60, 1, 60});
  build(f);
  GameObject* player = f.engine.CreateGameObject("Player");
  player->SetLayer(Layers::Player);
  auto* cc = player->AddComponent<CharacterController>();
  cc->SetHeight(1.8f);
  cc->SetRadius(0.35f);
  cc->SetCenter({0, 0.9f, 0});
  player->transform.SetPosition({0, 0.3f, 0});
  struct Leg {
    Vector3 v;
    int steps;
  } legs[] = {{{0, -5, 0}, 10}, {{0, -5, 4}, 70}, {{3, -5, 3}, 30}, {{0, -5, 0}, 10},
              {{0, 5, 2}, 12},  {{-3, -5, 3}, 30}, {{0, -5, -4}, 25}, {{0, -5, 0}, 5}};
  Walk w;
  for (const Leg& leg : legs)
    for (int i = 0; i < leg.steps; ++i) {
      const unsigned flags = cc->Move(leg.v * f.engine.time.fixedDeltaTime);
      f.Steps(1);
      AddBits(w.log, player->transform.Position());
      AddBits(w.log, cc->velocity);
      w.log.push_back(flags | (cc->isGrounded ? 8u : 0u));
    }
  w.savings = f.physics.Savings();
  return w;
}

// Casts answered from the recent casts leave every step of the walk as it is with every cast made
// in full.
TEST(SparedQueries, CharacterWalksAlikeWithAndWithoutSparedCasts) {
  struct Case {
    const char* name;
    std::function<void(PhysicsFixture&)> build;
  } cases[] = {
      {"wall", [](PhysicsFixture& f) { f.Box("Wall", {0, 1.5f, 5}, {20, 3, 1}); }},
      {"wall at an angle",
       [](PhysicsFixture& f) { f.Box("Wall", {0, 1.5f, 5}, {20, 3, 1})->transform.SetRotation(Quaternion::Euler(0, 25, 0)); }},
      {"corner",
       [](PhysicsFixture& f) {
         f.Box("North", {0, 1.5f, 5}, {20, 3, 1});
         f.Box("East", {2.5f, 1.5f, 0}, {1, 3, 20});
       }},
      {"low step and a crate by the way",
       [](PhysicsFixture& f) {
         f.Box("Step", {0, 0.125f, 4}, {10, 0.25f, 4});
         f.Box("Crate", {-1.1f, 0.75f, 1.5f}, {1, 1.5f, 1});
       }},
      {"ramp",
       [](PhysicsFixture& f) {
         f.Box("Ramp", {0, 4 * std::sin(0.52f) - 0.1f, 2 + 4 * std::cos(0.52f)}, {10, 0.2f, 8})
             ->transform.SetRotation(Quaternion::Euler(-30, 0, 0));
       }},
      {"steep ramp",
       [](PhysicsFixture& f) {
         f.Box("Ramp", {0, 4 * std::sin(1.05f) - 0.1f, 2 + 4 * std::cos(1.05f)}, {10, 0.2f, 8})
             ->transform.SetRotation(Quaternion::Euler(-60, 0, 0));
       }},
      {"triangle mesh ramp and wall",
       [](PhysicsFixture& f) {
         MeshRamp(f, 2, 4, 1.2f);
         Mesh(f, "MeshWall", {0, 0, 9}, {{-5, 0, 0}, {5, 0, 0}, {5, 3, 0}, {-5, 3, 0}}, {0, 1, 2, 0, 2, 3});
       }},
      {"ceiling over the jump", [](PhysicsFixture& f) { f.Box("Ceiling", {0, 2.3f, 4}, {10, 0.2f, 12}); }},
      {"trigger and an ignored layer",
       [](PhysicsFixture& f) {
         f.Box("Volume", {0, 1, 3}, {6, 2, 1}, true);
         f.Box("Ghost", {0, 1, 5}, {6, 2, 1}, false, kIgnored);
         f.Box("Wall", {0, 1.5f, 7}, {20, 3, 1});
       }},
      {"a crate dropped on it", [](PhysicsFixture& f) { f.Box("Crate", {0.3f, 0.5f, 0.2f}, {1, 1, 1}); }},
      {"round obstacles",
       [](PhysicsFixture& f) {
         f.Sphere("Ball", {0.3f, 1.0f, 4}, 0.4f);
         GameObject* post = f.engine.CreateGameObject("Post");
         post->transform.SetPosition({2.2f, 0.9f, 5.5f});
         auto* cap = post->AddComponent<CapsuleCollider>();
         cap->SetRadius(0.3f);
         cap->SetHeight(1.8f);
       }},
  };
  Physics::QuerySavings total;
  for (const Case& c : cases) {
    const Walk full = WalkThrough(c.build, false);
    const Walk spared = WalkThrough(c.build, true);
    EXPECT_EQ(spared.log, full.log) << c.name;
    EXPECT_EQ(full.savings.keptCasts, 0u) << c.name;
    total.keptCasts += spared.savings.keptCasts;
  }
  // The shortcut was taken along the way, or the comparison shows nothing.
  EXPECT_GT(total.keptCasts, 0u);
}

// A cast is kept only for the same shapes and poses: a wall that moves, or changes its size,
// between two identical moves is cast against again.
TEST(SparedQueries, KeptCastsFollowMovedAndResizedBoxes) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> change;
  } cases[] = {
      {"moved", [](GameObject& wall) { wall.transform.SetPosition({0, 1.5f, 1.8f}); }},
      {"turned", [](GameObject& wall) { wall.transform.SetRotation(Quaternion::Euler(0, 10, 0)); }},
      {"resized", [](GameObject& wall) { wall.GetComponent<BoxCollider>()->SetSize({20, 3, 1.4f}); }},
  };
  for (const Case& c : cases) {
    auto run = [&](bool spare) {
      PhysicsFixture f;
      f.physics.spareQueries = spare;
      GameObject* wall = f.Box("Wall", {0, 1.5f, 2}, {20, 3, 1});
      GameObject* player = f.engine.CreateGameObject("Player");
      auto* cc = player->AddComponent<CharacterController>();
      cc->SetHeight(1.8f);
      cc->SetRadius(0.35f);
      cc->SetCenter({0, 0.9f, 0});
      f.Steps(1);
      std::vector<std::uint32_t> log;
      // No floor and no fall: the same flat move from the same place each time, so only the wall
      // differs between the second and third move.
      for (int i = 0; i < 3; ++i) {
        if (i == 2) {
          c.change(*wall);
          f.Steps(1);
        }
        player->transform.SetPosition({0, 0, 0});
        cc->Move({0, 0, 1.5f});
        AddBits(log, player->transform.Position());
        log.push_back(cc->collisionFlags);
      }
      return std::make_pair(log, f.physics.Savings());
    };
    const auto [full, none] = run(false);
    const auto [spared, savings] = run(true);
    EXPECT_EQ(spared, full) << c.name;
    // The second move was answered from the first; the third, after the change, was not.
    EXPECT_EQ(savings.keptCasts, 1u) << c.name;
    EXPECT_NE(full[2 * 4 + 2], full[1 * 4 + 2]) << c.name << ": the change must show in where it stops";
  }
}

// Boxes, turned boxes, spheres and capsules scattered over a floor (some triggers, some on a layer
// of their own, a third of them moving), two boxes in one place and a triangle mesh.
struct Scatter : PhysicsFixture {
  std::mt19937 rng{7};
  std::uniform_real_distribution<float> u{-1.0f, 1.0f};
  std::vector<GameObject*> movers;
  Scatter() {
    Box("Floor", {0, -0.5f, 0}, {60, 1, 60});
    for (int i = 0; i < 40; ++i) {
      const Vector3 at{u(rng) * 15, 1.5f + u(rng), u(rng) * 15};
      const int layer = i % 5 == 0 ? kIgnored : 0;
      GameObject* go = nullptr;
      switch (i % 4) {
        case 0: go = Box("Box", at, {1 + u(rng), 1 + u(rng), 1 + u(rng)}, i % 7 == 0, layer); break;
        case 1:
          go = Box("Turned", at, {2, 0.5f, 1}, false, layer);
          go->transform.SetRotation(Quaternion::Euler(u(rng) * 90, u(rng) * 90, 0));
          break;
        case 2: go = Sphere("Ball", at, 0.3f + 0.2f * u(rng), i % 6 == 0, layer); break;
        default: {
          go = engine.CreateGameObject("Post");
          go->transform.SetPosition(at);
          go->AddComponent<CapsuleCollider>()->SetRadius(0.3f);
          break;
        }
      }
      if (i % 3 == 0) movers.push_back(go);
    }
    // Two boxes in one place: a ray hits both at the same distance, and the same one must win.
    Box("TwinA", {4, 1, 4}, {1, 1, 1});
    Box("TwinB", {4, 1, 4}, {1, 1, 1});
    MeshRamp(*this, -12, 6, 2);
    Steps(2);
  }
  void Move() {
    for (GameObject* m : movers) m->transform.SetPosition(m->transform.Position() + Vector3{0.05f, 0, -0.03f});
    Steps(1);
  }
  Vector3 Somewhere() { return {u(rng) * 18, 1.0f + 1.5f * u(rng), u(rng) * 18}; }
};

// The nearest-hit ray passes over broadphase branches beyond its nearest hit; its answers, bit for
// bit, are those of Bullet's own walk.
TEST(SparedQueries, RaysAnswerAlikeWithAndWithoutPassedBranches) {
  Scatter f;
  long hits = 0;
  for (int step = 0; step < 20; ++step) {
    f.Move();
    for (int i = 0; i < 60; ++i) {
      Vector3 origin = f.Somewhere();
      Vector3 dir{f.u(f.rng), 0.4f * f.u(f.rng), f.u(f.rng)};
      if (i % 10 == 0) {  // straight at the twins
        origin = {4, 1, -2};
        dir = {0, 0, 1};
      }
      const float maxDistance = i % 3 == 0 ? Mathf::Infinity : 2.0f + 20.0f * (f.u(f.rng) + 1.0f);
      const unsigned mask = i % 4 == 0 ? ~Layers::Mask(kIgnored) : Layers::DefaultRaycastMask;
      const bool triggers = i % 2 == 0;
      const std::string at = "step " + std::to_string(step) + " ray " + std::to_string(i);
      RaycastHit full, spared;
      f.physics.spareQueries = false;
      const bool fullHit = f.physics.Raycast(origin, dir, full, maxDistance, mask, triggers);
      const std::vector<RaycastHit> fullAll = f.physics.RaycastAll(origin, dir, maxDistance, mask, triggers);
      f.physics.spareQueries = true;
      const bool sparedHit = f.physics.Raycast(origin, dir, spared, maxDistance, mask, triggers);
      const std::vector<RaycastHit> sparedAll = f.physics.RaycastAll(origin, dir, maxDistance, mask, triggers);
      ASSERT_EQ(sparedHit, fullHit) << at;
      ASSERT_EQ(sparedAll.size(), fullAll.size()) << at;
      for (std::size_t k = 0; k < fullAll.size(); ++k) {
        EXPECT_EQ(sparedAll[k].collider, fullAll[k].collider) << at;
        EXPECT_EQ(Bits(sparedAll[k].distance), Bits(fullAll[k].distance)) << at;
      }
      if (!fullHit) continue;
      ++hits;
      EXPECT_EQ(spared.collider, full.collider) << at;
      EXPECT_EQ(Bits(spared.distance), Bits(full.distance)) << at;
      std::vector<std::uint32_t> a, b;
      AddBits(a, spared.point);
      AddBits(a, spared.normal);
      AddBits(b, full.point);
      AddBits(b, full.normal);
      EXPECT_EQ(a, b) << at;
    }
  }
  EXPECT_GT(hits, 300);
  EXPECT_GT(f.physics.Savings().rayBranches, 0u);
}

// The overlap queries walk the broadphase themselves: the same colliders as through Bullet's call.
TEST(SparedQueries, OverlapsFindAlikeWithAndWithoutTheirOwnWalk) {
  Scatter f;
  long found = 0;
  for (int step = 0; step < 10; ++step) {
    f.Move();
    for (int i = 0; i < 40; ++i) {
      const Vector3 c = f.Somewhere();
      const float r = 0.5f + 1.5f * (f.u(f.rng) + 1.0f);
      const Quaternion turn = Quaternion::Euler(0, 90 * f.u(f.rng), 20 * f.u(f.rng));
      const unsigned mask = i % 3 == 0 ? ~Layers::Mask(kIgnored) : Layers::AllMask;
      const bool triggers = i % 2 == 0;
      auto ask = [&](bool spare) {
        f.physics.spareQueries = spare;
        return std::make_tuple(f.physics.OverlapSphere(c, r, mask, triggers), f.physics.CheckSphere(c, r, mask, triggers),
                               f.physics.OverlapBox(c, {r, 0.5f * r, r}, turn, mask, triggers));
      };
      const auto full = ask(false);
      EXPECT_EQ(ask(true), full) << "step " << step << " query " << i;
      found += static_cast<long>(std::get<0>(full).size() + std::get<2>(full).size());
    }
  }
  EXPECT_GT(found, 100);
}

}  // namespace
}  // namespace platform::testing

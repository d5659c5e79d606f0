#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/CharacterController.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace platform::testing {
namespace {

struct Walker : PhysicsFixture {
  GameObject* player = nullptr;
  CharacterController* cc = nullptr;
  Walker() {
    Box("Floor", {0, -0.5f, 0}, {60, 1, 60});
    player = engine.CreateGameObject("Player");
    player->SetLayer(Layers::Player);
    cc = player->AddComponent<CharacterController>();
    cc->SetHeight(1.8f);
    cc->SetRadius(0.35f);
    cc->SetCenter({0, 0.9f, 0});
  }
  /// Moves for n fixed steps at a horizontal velocity with a steady fall, as the movement controller does.
  void Walk(Vector3 v, int n) {
    for (int i = 0; i < n; ++i) {
      cc->Move((v + Vector3{0, -5, 0}) * engine.time.fixedDeltaTime);
      Steps(1);
    }
  }
  Vector3 Pos() const { return player->transform.Position(); }
};

TEST(CharacterController, StandsOnTheFloor) {
  Walker w;
  w.player->transform.SetPosition({0, 1, 0});
  w.Walk({}, 30);
  EXPECT_NEAR(w.Pos().y, 0.0f, 0.03f);
  EXPECT_TRUE(w.cc->isGrounded);
  EXPECT_TRUE(w.cc->collisionFlags & CollisionBelow);
  EXPECT_NEAR(w.cc->velocity.y, 0.0f, 0.5f);
  // Walking keeps it grounded and reports the horizontal speed.
  w.Walk({4, 0, 0}, 10);
  EXPECT_TRUE(w.cc->isGrounded);
  EXPECT_NEAR(w.cc->velocity.x, 4.0f, 0.01f);
}

TEST(CharacterController, StoppedByAWallAndSlidesAlongIt) {
  Walker w;
  w.Box("Wall", {0, 1.5f, 5}, {20, 3, 1});
  w.Walk({0, 0, 4}, 100);
  EXPECT_NEAR(w.Pos().z, 4.5f - 0.35f, 0.05f);
  EXPECT_TRUE(w.cc->collisionFlags & CollisionSides);
  EXPECT_NEAR(w.Pos().x, 0.0f, 1e-3f);
  // Pressing diagonally into it slides along at the parallel part of the speed.
  float x0 = w.Pos().x;
  w.Walk({3, 0, 3}, 50);
  EXPECT_NEAR(w.Pos().x - x0, 3.0f, 0.1f);
  EXPECT_NEAR(w.Pos().z, 4.5f - 0.35f, 0.05f);
  EXPECT_NEAR(w.cc->velocity.x, 3.0f, 0.1f);
}

TEST(CharacterController, NotBlockedByTriggersOrItsOwnChildren) {
  Walker w;
  w.Box("ShopVolume", {0, 1, 3}, {4, 2, 1}, true);
  GameObject* gun = w.engine.CreateGameObject("Gun", &w.player->transform);
  gun->transform.SetLocalPosition({0, 1.4f, 0.6f});
  gun->AddComponent<BoxCollider>()->SetSize({0.1f, 0.1f, 0.5f});
  w.Walk({0, 0, 4}, 50);
  EXPECT_NEAR(w.Pos().z, 4.0f, 0.05f);
}

TEST(CharacterController, StepsAndSlopes) {
  struct Case {
    const char* name;
    float stepHeight;   // a block ahead of this height, or
    float rampDegrees;  // a ramp of this slope
    bool getsOver;
  } cases[] = {
      {"low step", 0.25f, 0, true},
      {"high step", 0.5f, 0, false},
      {"gentle ramp", 0, 30, true},
      {"steep ramp", 0, 60, false},
  };
  for (const Case& c : cases) {
    Walker w;
    if (c.stepHeight > 0) {
      w.Box("Step", {0, c.stepHeight * 0.5f, 4}, {10, c.stepHeight, 4});
    } else {
      // An 8 m ramp rising along +z from the floor at z = 2.
      float a = c.rampDegrees * Mathf::Deg2Rad;
      GameObject* ramp = w.Box("Ramp", {0, 4 * std::sin(a) - 0.1f, 2 + 4 * std::cos(a)}, {10, 0.2f, 8});
      ramp->transform.SetRotation(Quaternion::Euler(-c.rampDegrees, 0, 0));
    }
    w.Walk({}, 5);
    w.Walk({0, 0, 3}, 60);
    EXPECT_EQ(w.Pos().z > 2.5f, c.getsOver) << c.name << " z " << w.Pos().z;
    if (c.getsOver) {
      EXPECT_GT(w.Pos().y, 0.2f) << c.name;
    }
  }
}

TEST(CharacterController, RoundObstaclesStopItAtTheirSurfaceOrDeflectIt) {
  // Walking +z at 4 m/s into a capsule or sphere 3 m ahead. The controller is 0.35 m round.
  struct Case {
    const char* name;
    bool sphere;
    Vector3 at, euler;
    float radius;
    bool blocks;  // stops in front, or slides round and goes on
  } cases[] = {
      {"upright capsule", false, {0, 0.9f, 3}, {}, 0.3f, true},
      {"sphere at chest height", true, {0, 1.0f, 3}, {}, 0.4f, true},
      {"capsule lying across the way", false, {0, 1.0f, 3}, {0, 0, 90}, 0.3f, true},
      {"capsule met off centre", false, {0.45f, 0.9f, 3}, {}, 0.3f, false},
  };
  for (const Case& c : cases) {
    Walker w;
    GameObject* go = w.engine.CreateGameObject("Obstacle");
    go->transform.SetPositionAndRotation(c.at, Quaternion::Euler(c.euler));
    if (c.sphere) {
      go->AddComponent<SphereCollider>()->SetRadius(c.radius);
    } else {
      auto* cap = go->AddComponent<CapsuleCollider>();
      cap->SetRadius(c.radius);
      cap->SetHeight(1.8f);
    }
    w.Walk({0, 0, 4}, 60);
    if (c.blocks) {
      const float touching = c.at.z - 0.35f - c.radius;
      EXPECT_LT(w.Pos().z, touching + 1e-3f) << c.name;
      EXPECT_GT(w.Pos().z, touching - w.cc->skinWidth - 0.03f) << c.name;
      EXPECT_NEAR(w.Pos().x, 0.0f, 0.02f) << c.name;
      EXPECT_TRUE(w.cc->collisionFlags & CollisionSides) << c.name;
      // Walking away again is not held back by the touching surface.
      const float z = w.Pos().z;
      w.Walk({0, 0, -4}, 5);
      EXPECT_NEAR(w.Pos().z, z - 0.4f, 0.01f) << c.name;
    } else {
      EXPECT_GT(w.Pos().z, c.at.z + 1.0f) << c.name;
      EXPECT_LT(w.Pos().x, c.at.x - 0.35f - c.radius + 0.05f) << c.name;
    }
  }
}

TEST(CharacterController, PushedOutOfOverlapAndDisabledDoesNothing) {
  Walker w;
  w.Walk({}, 2);
  w.Box("Crate", {0.3f, 0.5f, 0}, {1, 1, 1});
  w.Walk({}, 3);
  EXPECT_LT(w.Pos().x, 0.3f - 0.5f - 0.34f);
  Vector3 before = w.Pos();
  w.cc->SetEnabled(false);
  w.cc->Move({1, 0, 0});
  EXPECT_EQ(w.Pos(), before);
}

}  // namespace
}  // namespace platform::testing

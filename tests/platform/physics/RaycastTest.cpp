/*
 * Checks ray and overlap queries against small scenes whose distances can be worked out by hand.
 * Each test builds its own fixture, places colliders along an axis, and compares what a query
 * reports with the faces it should meet. Most queries run straight after the colliders are
 * created, with no step between, while transforms changed later are first passed on through
 * SyncTransforms or a step. Hits are read only after the query has returned true, since the result
 * struct is filled by the call.
 */
#include <gtest/gtest.h>

#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace platform::testing {
namespace {

TEST(Raycast, NearestHitWithPointNormalDistanceAndShape) {
  PhysicsFixture f;
  GameObject* far = f.Box("Far", {0, 0, 10}, {2, 2, 2});
  GameObject* head = f.Sphere("Head", {0, 0, 5}, 0.5f);
  RaycastHit hit;
  ASSERT_TRUE(f.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject, head);
  EXPECT_EQ(hit.transform, &head->transform);
  EXPECT_EQ(hit.collider->Shape(), ColliderShape::Sphere);
  // The sphere's near side is at 5 - 0.5 = 4.5, in front of the box face at 9.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

  // The direction need not be unit length; the box behind is reported as a box.
  head->SetActive(false);
  // The distance stays in world units: the box face is at 10 - 1 = 9, not at 9 / 7 lengths of this
  // direction.
  ASSERT_TRUE(f.physics.Raycast({0, 0, 0}, {0, 0, 7}, hit));
  EXPECT_EQ(hit.collider->gameObject, far);
  EXPECT_EQ(hit.collider->Shape(), ColliderShape::Box);
  EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
}

TEST(Raycast, LengthLimitAndUnlimited) {
  PhysicsFixture f;
  // The near face is at 500 - 0.5 = 499.5, so limits of 499.6 and 499.4 fall just either side of
  // it.
  f.Box("Wall", {0, 0, 500}, {10, 10, 1});
  struct Case {
    float maxDistance;
    bool hits;
  } cases[] = {{Mathf::Infinity, true}, {600.0f, true}, {499.6f, true}, {499.4f, false}, {1.0f, false}};
  for (const Case& c : cases) {
    RaycastHit hit;
    EXPECT_EQ(f.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance), c.hits) << c.maxDistance;
    if (c.hits) {
      EXPECT_NEAR(hit.distance, 499.5f, 1e-2f);
    }
  }
}

TEST(Raycast, TriggersMasksAndIgnoreRaycastLayer) {
  PhysicsFixture f;
  f.Box("Trigger", {0, 0, 3}, {2, 2, 1}, true);
  f.Box("Hidden", {0, 0, 5}, {2, 2, 1}, false, Layers::IgnoreRaycast);
  f.Box("Ragdoll", {0, 0, 7}, {2, 2, 1}, false, Layers::Ragdoll);
  f.Box("Wall", {0, 0, 9}, {2, 2, 1});
  struct Case {
    unsigned mask;
    bool triggers;
    // The first collider the ray should report, or null for no hit. Near faces lie at z = 2.5,
    // 4.5, 6.5 and 8.5, so each filter that drops a box lets the next one show.
    const char* first;
  } cases[] = {
      {Layers::DefaultRaycastMask, true, "Trigger"},
      {Layers::DefaultRaycastMask, false, "Ragdoll"},
      {Layers::AllMask, false, "Ragdoll"},  // layer 2 is skipped even when asked for
      {Layers::Mask(Layers::IgnoreRaycast), false, nullptr},
      {Layers::Mask(Layers::Default), false, "Wall"},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool any = f.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, Mathf::Infinity, c.mask, c.triggers);
    // Stops here on a mismatch, so a null name never reaches the comparison below.
    ASSERT_EQ(any, c.first != nullptr) << c.mask;
    if (any) {
      EXPECT_EQ(hit.collider->gameObject->name, c.first) << c.mask;
    }
  }
}

TEST(Raycast, AllHitsNearestFirstThroughTriggers) {
  PhysicsFixture f;
  // Created out of order, so the expected A, B, C can only come from sorting by distance.
  f.Box("C", {0, 0, 9}, {2, 2, 1});
  f.Box("A", {0, 0, 3}, {2, 2, 1}, true);
  f.Sphere("B", {0, 0, 6}, 0.5f);
  f.Box("Behind", {0, 0, -3}, {2, 2, 1});
  std::vector<RaycastHit> hits = f.physics.RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->gameObject->name, "A");
  EXPECT_EQ(hits[1].collider->gameObject->name, "B");
  EXPECT_EQ(hits[2].collider->gameObject->name, "C");
  EXPECT_LT(hits[0].distance, hits[1].distance);
  // Only A, at 2.5, is within the limit; B begins at 6 - 0.5 = 5.5.
  EXPECT_EQ(f.physics.RaycastAll({0, 0, 0}, {0, 0, 1}, 5.0f).size(), 1u);
}

TEST(Raycast, StartingInsideAColliderSkipsIt) {
  // The player's camera sits inside his own capsule; shots must go past it.
  PhysicsFixture f;
  GameObject* player = f.engine.CreateGameObject("Player");
  auto* cc = player->AddComponent<CharacterController>();
  cc->SetHeight(1.8f);
  cc->SetRadius(0.35f);
  // The capsule stands from y = 0 to 1.8, with its top cap centred at 1.45, so a ray starting at y
  // = 1.6 is inside.
  cc->SetCenter({0, 0.9f, 0});
  f.Box("Wall", {0, 1.5f, 5}, {4, 3, 1});
  f.Sphere("Ball", {0, 1.5f, 8}, 0.5f);
  RaycastHit hit;
  ASSERT_TRUE(f.physics.Raycast({0, 1.6f, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject->name, "Wall");
  // Starts at the ball's centre and looks back, so the ball is skipped and the wall's far side is
  // met.
  ASSERT_TRUE(f.physics.Raycast({0, 1.5f, 8}, {0, 0, -1}, hit));
  EXPECT_EQ(hit.collider->gameObject->name, "Wall");
  // From outside, the capsule is hit like any collider.
  ASSERT_TRUE(f.physics.Raycast({0, 1.0f, -3}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, cc);
  EXPECT_NEAR(hit.distance, 3.0f - 0.35f, 5e-3f);
  // Nor from inside a box (a shop volume the player stands in).
  f.Box("Shop", {0, 1, 0}, {3, 3, 3}, true);
  // The slight climb lifts the ray to about y = 1.8 at the wall, still below its top at 3.
  ASSERT_TRUE(f.physics.Raycast({0, 1.6f, 0}, {0, 0.05f, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject->name, "Wall");
  EXPECT_EQ(f.physics.RaycastAll({0, 1.6f, 0}, {0, 0, 1}).size(), 2u);  // the wall and the ball
}

TEST(Raycast, FollowsMovedScaledAndDisabledColliders) {
  PhysicsFixture f;
  GameObject* box = f.Box("Box", {0, 0, 5}, {1, 1, 1});
  // The depth becomes 4, so the box spans z = 3 to 7.
  box->transform.SetLocalScale({1, 1, 4});
  f.physics.SyncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(f.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
  // A move is seen after the next step.
  box->transform.SetPosition({0, 0, 20});
  f.Steps(1);
  ASSERT_TRUE(f.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // The scale still applies after the move: 20 - 2 = 18.
  EXPECT_NEAR(hit.distance, 18.0f, 1e-3f);
  // Switching the collider off and on is expected to show in the very next ray, with no step
  // between.
  box->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(f.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  box->GetComponent<BoxCollider>()->SetEnabled(true);
  EXPECT_TRUE(f.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST(Raycast, MeshColliderGround) {
  PhysicsFixture f;
  GameObject* ground = f.engine.CreateGameObject("Ground");
  ground->transform.SetPosition({0, 1, 0});
  auto* mesh = ground->AddComponent<MeshCollider>();
  mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
  f.Steps(1);
  RaycastHit hit;
  // The point (1, 1) lies on the diagonal shared by both triangles, so the ray must not slip
  // through the seam.
  ASSERT_TRUE(f.physics.Raycast({1, 10, 1}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->Shape(), ColliderShape::Mesh);
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
  // The mesh is flat, so this point lies exactly at its height.
  EXPECT_TRUE(mesh->Bounds().Contains({4, 1, -4}));
}

TEST(Overlap, SphereByShapeMaskAndTriggerOption) {
  PhysicsFixture f;
  f.Box("Box", {0, 0, 0}, {2, 2, 2});
  f.Sphere("Ball", {3, 0, 0}, 0.5f);
  f.Box("Zone", {0, 0, 3}, {2, 2, 2}, true);
  f.Box("Limb", {-3, 0, 0}, {1, 1, 1}, false, Layers::Ragdoll);
  GameObject* cap = f.engine.CreateGameObject("Capsule");
  cap->transform.SetPosition({0, 0, -3});
  cap->AddComponent<CapsuleCollider>()->SetDirection(0);  // lying along x, 2 m long
  // The names are compared in order, and they follow creation, not nearness: at (2, 0, 0) the box
  // comes first although it is 1.0 away and the ball 0.5. The last two rows probe the capsule's
  // round end: with a radius of 0.5 and the cap centred at x = 0.5, the first point is about 0.45
  // from that centre and the second about 0.57, too far even with the query's 0.05.
  struct Case {
    Vector3 c;
    float r;
    unsigned mask;
    bool triggers;
    std::vector<std::string> names;
  } cases[] = {
      {{0, 0, 0}, 0.1f, Layers::AllMask, true, {"Box"}},
      // Inside the box's bounds corner but outside the box itself.
      {{1.6f, 1.6f, 0}, 0.5f, Layers::AllMask, true, {}},
      {{2, 0, 0}, 1.1f, Layers::AllMask, true, {"Box", "Ball"}},
      {{0, 0, 1.6f}, 0.7f, Layers::AllMask, true, {"Box", "Zone"}},
      {{0, 0, 1.6f}, 0.7f, Layers::AllMask, false, {"Box"}},
      {{-1.8f, 0, 0}, 0.85f, Layers::AllMask, true, {"Box", "Limb"}},
      {{-2, 0, 0}, 0.6f, Layers::Mask(Layers::Ragdoll), true, {"Limb"}},
      {{0.9f, 0, -3.2f}, 0.05f, Layers::AllMask, true, {"Capsule"}},
      {{0.9f, 0, -3.4f}, 0.05f, Layers::AllMask, true, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (Collider* col : f.physics.OverlapSphere(c.c, c.r, c.mask, c.triggers)) got.push_back(col->gameObject->name);
    EXPECT_EQ(got, c.names) << c.c.x << "," << c.c.y << "," << c.c.z;
    // CheckSphere must agree with the list for the same arguments.
    EXPECT_EQ(f.physics.CheckSphere(c.c, c.r, c.mask, c.triggers), !c.names.empty());
  }
}

TEST(Overlap, BoxAgainstRotatedBox) {
  PhysicsFixture f;
  GameObject* b = f.Box("Diamond", {0, 0, 0}, {2, 2, 2});
  b->transform.SetRotation(Quaternion::Euler(0, 45, 0));
  f.physics.SyncTransforms();
  // Turned by 45 degrees, the cube reaches about 1.41 along x, so 1.3 is inside; unturned it would
  // end at 1.
  EXPECT_EQ(f.physics.OverlapBox({1.3f, 0, 0}, {0.1f, 0.1f, 0.1f}).size(), 1u);
  // This place is within the cube's axis-aligned bounds but well past its slanted face, where x +
  // z is about 1.41.
  EXPECT_TRUE(f.physics.OverlapBox({1.3f, 0, 1.3f}, {0.1f, 0.1f, 0.1f}).empty());
  EXPECT_TRUE(b->GetComponent<BoxCollider>()->Bounds().Contains({1.3f, 0, 0}));
}

}  // namespace
}  // namespace platform::testing

#include <gtest/gtest.h>

#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace platform::testing {
namespace {

TEST(Rigidbody, GravityKinematicAndVelocity) {
  struct Case {
    const char* name;
    bool kinematic, gravity;
    Vector3 velocity;
    Vector3 after1s;
  } cases[] = {
      {"falls", false, true, {}, {0, 10 - 0.5f * 9.81f, 0}},
      {"floats", false, false, {}, {0, 10, 0}},
      {"thrown", false, false, {2, 0, -1}, {2, 10, -1}},
      {"kinematic", true, true, {2, 0, 0}, {0, 10, 0}},
  };
  for (const Case& c : cases) {
    PhysicsFixture f;
    GameObject* ball = f.Sphere("Ball", {0, 10, 0}, 0.2f);
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->isKinematic = c.kinematic;
    rb->useGravity = c.gravity;
    rb->velocity = c.velocity;
    f.Steps(50);
    Vector3 p = ball->transform.Position();
    EXPECT_NEAR(p.x, c.after1s.x, 0.05f) << c.name;
    EXPECT_NEAR(p.y, c.after1s.y, 0.15f) << c.name;
    EXPECT_NEAR(p.z, c.after1s.z, 0.05f) << c.name;
  }
}

TEST(Rigidbody, LandsOnTheFloorAndItsColliderFollows) {
  PhysicsFixture f;
  f.Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* crate = f.Box("Crate", {0, 3, 0}, {1, 1, 1});
  crate->AddComponent<Rigidbody>();
  f.Steps(150);
  EXPECT_NEAR(crate->transform.Position().y, 0.5f, 0.05f);
  EXPECT_NEAR(crate->GetComponent<Rigidbody>()->velocity.y, 0.0f, 0.05f);
  RaycastHit hit;
  ASSERT_TRUE(f.physics.Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject, crate);
  EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);
}

TEST(Rigidbody, KinematicBodyFollowsItsTransformAndPushes) {
  PhysicsFixture f;
  GameObject* paddle = f.Box("Paddle", {-2, 0, 0}, {1, 2, 2});
  paddle->AddComponent<Rigidbody>()->isKinematic = true;
  GameObject* ball = f.Sphere("Ball", {0, 0, 0}, 0.5f);
  ball->AddComponent<Rigidbody>()->useGravity = false;
  for (int i = 0; i < 50; ++i) {
    paddle->transform.SetPosition({-2 + 0.05f * static_cast<float>(i), 0, 0});
    f.Steps(1);
  }
  EXPECT_NEAR(paddle->transform.Position().x, 0.45f, 1e-4f);
  EXPECT_GT(ball->transform.Position().x, 0.9f);  // pushed ahead of the paddle's face
}

TEST(Rigidbody, TeleportAndForces) {
  PhysicsFixture f;
  GameObject* ball = f.Sphere("Ball", {0, 0, 0}, 0.5f);
  auto* rb = ball->AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->mass = 2.0f;
  f.Steps(1);
  ball->transform.SetPosition({5, 0, 0});
  rb->AddForce({0, 0, 4}, ForceMode::Impulse);  // 2 m/s on 2 kg
  f.Steps(50);
  EXPECT_NEAR(ball->transform.Position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(ball->transform.Position().z, 2.0f, 0.05f);
  EXPECT_NEAR(rb->velocity.z, 2.0f, 1e-3f);
}

TEST(Rigidbody, JointHoldsLimbsTogether) {
  PhysicsFixture f;
  GameObject* torso = f.Box("Torso", {0, 2, 0}, {0.4f, 0.6f, 0.2f}, false, Layers::Ragdoll);
  torso->AddComponent<Rigidbody>()->isKinematic = true;
  GameObject* arm = f.Box("Arm", {0.5f, 2, 0}, {0.6f, 0.15f, 0.15f}, false, Layers::Ragdoll);
  arm->transform.SetParent(&torso->transform);
  arm->AddComponent<Rigidbody>();
  auto* joint = arm->AddComponent<CharacterJoint>();
  joint->connectedBody = torso->GetComponent<Rigidbody>();
  joint->anchor = {-0.3f, 0, 0};
  f.Steps(100);
  // The arm swings down but its shoulder stays at the torso's side.
  Vector3 shoulder = arm->transform.TransformPoint({-0.3f, 0, 0});
  EXPECT_NEAR((shoulder - Vector3{0.2f, 2, 0}).magnitude(), 0.0f, 0.05f);
  EXPECT_LT(arm->transform.Position().y, 1.95f);

  // Without the joint it falls away.
  joint->SetEnabled(false);
  f.Steps(50);
  EXPECT_LT(arm->transform.Position().y, 0.5f);
}

}  // namespace
}  // namespace platform::testing

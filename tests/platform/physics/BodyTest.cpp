/*
 * Steps rigid bodies through a physics fixture and checks where they come to rest or how far they
 * got. The transform works both ways: a test moves a body by setting it, and reads the simulated
 * result back from it. Fifty steps make one second, so a speed in m/s is also the distance
 * expected after Steps(50). The cases run from a single body, through floors, pushes and joints,
 * to a ragdoll switched between kinematic and simulated.
 */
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
  // The kinematic row has both gravity and a velocity set and must still stay at its start, since
  // neither may move such a body.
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
    // The wider tolerance allows for stepwise integration. Updating the velocity before the
    // position at 0.02 s falls 9.81 * 0.0004 * 1275 = 5.00 m in 50 steps, against 4.905 m by the
    // formula.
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
  // The ray must meet the crate's top at 1.0. A collider left at the start would have its top at
  // 3.5, and a missing one would let the ray reach the floor at 0.
  ASSERT_TRUE(f.physics.Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject, crate);
  EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);
}

// Static colliders stand in the dynamics world asleep; one moved while a body falls (or added
// beneath it) must still be met where it is now.
TEST(Rigidbody, MovedOrNewStaticCollidersStillStopIt) {
  for (bool addLate : {false, true}) {
    PhysicsFixture f;
    GameObject* floor = addLate ? nullptr : f.Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* crate = f.Box("Crate", {0, 6, 0}, {1, 1, 1});
    crate->AddComponent<Rigidbody>();
    // After 0.4 s the crate has fallen about 0.8 m, so it is moving and still well above the
    // floor's new top at 2.0.
    f.Steps(20);
    if (addLate) floor = f.Box("Floor", {0, 1.5f, 0}, {10, 1, 10});
    else floor->transform.SetPosition({0, 1.5f, 0});
    f.Steps(200);
    // Half a crate above 1.5 + 0.5. Resting on the floor's old place would give 0.5 instead.
    EXPECT_NEAR(crate->transform.Position().y, 2.5f, 0.05f) << (addLate ? "added" : "moved");
  }
}

TEST(Rigidbody, KinematicBodyFollowsItsTransformAndPushes) {
  PhysicsFixture f;
  GameObject* paddle = f.Box("Paddle", {-2, 0, 0}, {1, 2, 2});
  paddle->AddComponent<Rigidbody>()->isKinematic = true;
  GameObject* ball = f.Sphere("Ball", {0, 0, 0}, 0.5f);
  ball->AddComponent<Rigidbody>()->useGravity = false;
  for (int i = 0; i < 50; ++i) {
    // The paddle's face starts at -1.5 and the ball's near side is at -0.5, so they meet after 1
    // m, about 20 steps in. The last step (i = 49) puts the paddle at 0.45 and its face at 0.95.
    paddle->transform.SetPosition({-2 + 0.05f * static_cast<float>(i), 0, 0});
    f.Steps(1);
  }
  // The tight tolerance shows that hitting the ball does not push the kinematic body off the
  // position it was given.
  EXPECT_NEAR(paddle->transform.Position().x, 0.45f, 1e-4f);
  EXPECT_GT(ball->transform.Position().x, 0.9f);  // pushed ahead of the paddle's face
}

TEST(Rigidbody, TeleportAndForces) {
  PhysicsFixture f;
  GameObject* ball = f.Sphere("Ball", {0, 0, 0}, 0.5f);
  auto* rb = ball->AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->mass = 2.0f;
  // Puts the body into the simulation first, so that the new position below is a real teleport and
  // not just a starting place.
  f.Steps(1);
  ball->transform.SetPosition({5, 0, 0});
  rb->AddForce({0, 0, 4}, ForceMode::Impulse);  // 2 m/s on 2 kg
  f.Steps(50);
  // The jump of 5 m must neither be undone by the body's old position nor turned into speed along
  // x.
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
  // In the arm's own space: its left end, at 0.5 - 0.3 = 0.2, which is also the torso's right side
  // (half of 0.4).
  joint->anchor = {-0.3f, 0, 0};
  f.Steps(100);
  // The arm swings down but its shoulder stays at the torso's side.
  Vector3 shoulder = arm->transform.TransformPoint({-0.3f, 0, 0});
  EXPECT_NEAR((shoulder - Vector3{0.2f, 2, 0}).magnitude(), 0.0f, 0.05f);
  EXPECT_LT(arm->transform.Position().y, 1.95f);

  // Without the joint it falls away.
  joint->SetEnabled(false);
  f.Steps(50);
  // On the joint the arm's centre could hang no lower than about 2 - 0.3 = 1.7, so this height is
  // reached only by falling free.
  EXPECT_LT(arm->transform.Position().y, 0.5f);
}

// A two-limb body going through the zombie's death: living (kinematic, solid colliders off on
// layer 2), ragdoll (simulated, colliders on, on the ragdoll layer), frozen (kinematic again).
TEST(Rigidbody, RagdollLifeCycle) {
  PhysicsFixture f;
  f.Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* root = f.engine.CreateGameObject("Zombie");
  GameObject* hips = f.Box("Hips", {0, 1.0f, 0}, {0.4f, 0.3f, 0.3f});
  // Parenting keeps the limb where it stands in the world. The knee check further down relies on
  // that.
  hips->transform.SetParent(&root->transform);
  GameObject* leg = f.Box("Leg", {0, 0.5f, 0}, {0.15f, 0.7f, 0.15f});
  leg->transform.SetParent(&hips->transform);
  auto* hipsBody = hips->AddComponent<Rigidbody>();
  leg->AddComponent<Rigidbody>();
  auto* knee = leg->AddComponent<CharacterJoint>();
  knee->connectedBody = hipsBody;
  // The top of the leg, at 0.5 + 0.35 = 0.85, which is also the underside of the hips (1.0 -
  // 0.15).
  knee->anchor = {0, 0.35f, 0};
  std::vector<GameObject*> limbs{hips, leg};
  auto living = [&] {
    for (GameObject* g : limbs) {
      g->GetComponent<Rigidbody>()->isKinematic = true;
      g->GetComponent<Rigidbody>()->useGravity = false;
      g->GetComponent<Collider>()->SetEnabled(false);
      g->SetLayer(Layers::IgnoreRaycast);
    }
  };
  // Colliders are on in either case; the flag decides only whether the limbs are simulated and
  // fall.
  auto ragdoll = [&](bool on) {
    for (GameObject* g : limbs) {
      g->GetComponent<Rigidbody>()->isKinematic = !on;
      g->GetComponent<Rigidbody>()->useGravity = on;
      g->GetComponent<Collider>()->SetEnabled(true);
      g->SetLayer(Layers::Ragdoll);
    }
  };
  living();
  // Walking: the animated root carries the kinematic limbs; rays pass through them.
  for (int i = 0; i < 25; ++i) {
    root->transform.SetPosition({0.1f * static_cast<float>(i), 0, 0});
    f.Steps(1);
  }
  // Nobody sets the limbs themselves: they get to 0.1 * 24 = 2.4 through their parent, and the
  // simulation must not hold them back or let them sag.
  EXPECT_NEAR(hips->transform.Position().x, 2.4f, 1e-4f);
  EXPECT_NEAR(hips->transform.Position().y, 1.0f, 1e-4f);
  // Aimed straight through the centre of the hips, so only the disabled colliders and the layer
  // make it miss.
  EXPECT_FALSE(f.physics.Raycast({2.4f, 1.0f, -3}, {0, 0, 1}));

  ragdoll(true);
  f.Steps(150);
  // It fell to the floor in one piece and is hit on the ragdoll layer.
  EXPECT_LT(hips->transform.Position().y, 0.5f);
  EXPECT_GT(hips->transform.Position().y, 0.0f);
  Vector3 kneeOnLeg = leg->transform.TransformPoint({0, 0.35f, 0});
  // At the start the knee is at 0.85 and the hips' centre at 1.0, so a joint that held keeps them
  // 0.15 apart however the body lies.
  EXPECT_NEAR(Vector3::Distance(kneeOnLeg, hips->transform.Position()), 0.15f, 0.05f);  // as it was built
  RaycastHit hit;
  Vector3 h = hips->transform.Position();
  // The mask leaves out the floor, so a hit can come only from a limb. Either one may have ended
  // up on top.
  ASSERT_TRUE(f.physics.Raycast(h + Vector3{0, 3, 0}, {0, -1, 0}, hit, 10.0f, Layers::Mask(Layers::Ragdoll)));
  EXPECT_TRUE(hit.collider->gameObject == hips || hit.collider->gameObject == leg);

  // Frozen: kinematic again, it stays where it lies.
  for (GameObject* g : limbs) g->GetComponent<Rigidbody>()->isKinematic = true;
  // Lets the switch to kinematic take effect before the position is recorded, as the comparison
  // below allows no tolerance.
  f.Steps(1);
  Vector3 frozen = hips->transform.Position();
  f.Steps(50);
  EXPECT_EQ(hips->transform.Position(), frozen);
}

TEST(Rigidbody, SameSeedAndInputGiveTheSameRun) {
  auto run = [] {
    PhysicsFixture f;
    f.Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    std::vector<GameObject*> crates;
    for (int i = 0; i < 6; ++i) {
      // Each crate is shifted, raised by 1.1 and turned a little more than the last, so they
      // tumble over one another and any difference in contact order can show up.
      GameObject* c = f.Box("Crate", {0.3f * static_cast<float>(i), 1.0f + 1.1f * static_cast<float>(i), 0.2f * i}, {1, 1, 1});
      c->transform.SetRotation(Quaternion::Euler(10.0f * i, 20.0f * i, 0));
      c->AddComponent<Rigidbody>();
      crates.push_back(c);
    }
    f.Steps(120);
    std::vector<float> out;
    for (GameObject* c : crates) {
      Vector3 p = c->transform.Position();
      out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
  };
  // Compared exactly: each run builds its own fixture, and even a rounding difference counts as a
  // failure.
  EXPECT_EQ(run(), run());
}

TEST(Rigidbody, ItsCollidersCanChangeWhileItFlies) {
  PhysicsFixture f;
  f.Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* crate = f.Box("Crate", {0, 2, 0}, {1, 1, 1});
  crate->AddComponent<Rigidbody>();
  auto* box = crate->GetComponent<BoxCollider>();
  f.Steps(5);
  box->SetSize({0.5f, 0.5f, 0.5f});  // rebuilt shape under a moving body
  f.Steps(5);
  box->SetIsTrigger(true);  // a trigger rides along but no longer lands
  f.Steps(5);
  // Only 0.3 s have passed and the crate has dropped less than half a metre, so it is solid again
  // before it gets to the floor.
  box->SetIsTrigger(false);
  f.Steps(100);
  // Half of the new size; the old shape would rest at 0.5.
  EXPECT_NEAR(crate->transform.Position().y, 0.25f, 0.05f);
  box->SetEnabled(false);  // without a solid collider it falls through the floor
  f.Steps(50);
  EXPECT_LT(crate->transform.Position().y, -1.0f);
  f.engine.Destroy(crate);
  // The simulation must get through a step after the body's object is destroyed.
  f.Steps(1);
}

}  // namespace
}  // namespace platform::testing

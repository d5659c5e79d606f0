/*
 * Changes one thing at a time about colliders in a running scene and checks that the next physics
 * step has picked it up. The first test walks a table: for each entry it builds a fresh Rig, steps
 * until the target is in place, applies the change, steps once, and then casts rays down where the
 * collider should and should not be. The second test reads the visit counter of the physics to
 * show that colliders at rest are left alone. The last two use Gate, whose log of trigger events
 * must stay right when transforms are rewritten with equal values and when tags or handlers
 * change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace platform::testing {
namespace {

enum class Kind { Box, Sphere, Capsule, Mesh, Controller };

// A collider below a parent below a grandparent, all at the origin, another parent far off, and
// bystanders that never change. The sync only visits marked colliders, so each change that the
// physics mirrors must reach it through a setter or the transform hierarchy.
struct Rig : PhysicsFixture {
  // Members initialise in this order, so each parent exists before the child that links to it.
  GameObject* grand = engine.CreateGameObject("Grand");
  GameObject* parent = engine.CreateGameObject("Parent", &grand->transform);
  GameObject* other = engine.CreateGameObject("Other");
  GameObject* target = engine.CreateGameObject("Target", &parent->transform);
  Collider* collider = nullptr;

  explicit Rig(Kind kind) {
    other->transform.SetPosition({10, 0, 0});
    switch (kind) {
      case Kind::Box: collider = target->AddComponent<BoxCollider>(); break;
      case Kind::Sphere: collider = target->AddComponent<SphereCollider>(); break;
      case Kind::Capsule: {
        auto* c = target->AddComponent<CapsuleCollider>();
        // Upright, this reaches only 0.5 along x; laid along x it reaches 4 / 2 = 2. The probe at
        // x = 1.5 tells the two apart.
        c->SetRadius(0.5f);
        c->SetHeight(4.0f);
        collider = c;
        break;
      }
      case Kind::Mesh: {
        auto* m = target->AddComponent<MeshCollider>();
        // The index order makes the edge cross product of both triangles point up, towards the
        // rays.
        m->SetMesh({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}}, {0, 2, 1, 0, 3, 2});
        collider = m;
        break;
      }
      case Kind::Controller: {
        auto* cc = target->AddComponent<CharacterController>();
        cc->SetRadius(0.5f);
        cc->SetHeight(2.0f);
        collider = cc;
        break;
      }
    }
    // These stand at x = -10, -13, -16 and -19, clear of every x that the table probes.
    for (int i = 0; i < 4; ++i) Box("Bystander", {-10.0f - 3.0f * static_cast<float>(i), 0, 0}, {1, 1, 1});
  }

  // Whether a ray straight down at (x, z) hits the target first (rays skip layer 2 and, here, triggers).
  bool Seen(float x, float z = 0.0f) {
    RaycastHit hit;
    // False also comes back when something else is hit first, so the target must be the topmost
    // solid collider at this spot.
    return physics.Raycast({x, 10, z}, {0, -1, 0}, hit, 20.0f, Layers::DefaultRaycastMask, false) &&
           hit.collider == collider;
  }
};

struct Case {
  const char* name;
  Kind kind;
  // May call Steps itself, so that physics takes in one state before the next change; the test
  // always adds one more step afterwards.
  std::function<void(Rig&)> change;
  float seenAt;  // x where the target is after the change (NaN: nowhere)
  float goneAt;  // x where it was before and no longer is (NaN: no such place)
};

// NaN compares unequal even to itself, so entries that use this have to be recognised with
// std::isnan.
constexpr float kNowhere = std::numeric_limits<float>::quiet_NaN();

// The cast is unchecked: T must match the Kind that the Rig was built with.
template <class T>
T* As(Rig& r) {
  return static_cast<T*>(r.collider);
}

TEST(ChangedColliders, EveryKindOfChangeIsSeenByTheNextStep) {
  const std::vector<Case> cases = {
      {"its own move", Kind::Box, [](Rig& r) { r.target->transform.SetPosition({3, 0, 0}); }, 3, 0},
      {"the parent moved", Kind::Box, [](Rig& r) { r.parent->transform.SetPosition({4, 0, 0}); }, 4, 0},
      {"the grandparent moved twice", Kind::Box,
       [](Rig& r) {
         r.grand->transform.SetPosition({3, 0, 0});
         // The second write comes before any step has handled the first, and the final position
         // has to win.
         r.grand->transform.SetPosition({6, 0, 0});
       },
       6, 0},
      {"the parent, a step, then the grandparent", Kind::Box,
       [](Rig& r) {
         // The offsets add up: physics first sees the target at 2, then at 5 + 2 = 7.
         r.parent->transform.SetLocalPosition({2, 0, 0});
         r.Steps(1);
         r.grand->transform.SetPosition({5, 0, 0});
       },
       7, 2},
      {"the grandparent turned", Kind::Box,
       [](Rig& r) {
         // A quarter turn about y carries the offset (0, 0, 4) to (4, 0, 0). The old place is off
         // the z = 0 line that the test probes, so the entry names none.
         r.parent->transform.SetLocalPosition({0, 0, 4});
         r.Steps(1);
         r.grand->transform.SetRotation(Quaternion::Euler(0, 90, 0));
       },
       4, kNowhere},
      {"the parent written as it was, then moved", Kind::Box,
       [](Rig& r) {
         // Writing an equal value must not make the real move that follows in the same step go
         // unnoticed.
         r.parent->transform.SetPosition({0, 0, 0});
         r.parent->transform.SetPosition({4, 0, 0});
       },
       4, 0},
      {"written as it was, a step, then the grandparent moved", Kind::Box,
       [](Rig& r) {
         r.target->transform.SetLocalPosition(r.target->transform.LocalPosition());
         r.target->transform.SetLocalRotation(r.target->transform.LocalRotation());
         r.Steps(1);
         r.grand->transform.SetPosition({5, 0, 0});
       },
       5, 0},
      {"added, its parent written as it was, then moved", Kind::Sphere,
       [](Rig& r) {
         GameObject* late = r.engine.CreateGameObject("Late", &r.parent->transform);
         // Sits at z = 3, out of the way of the rays at z = 0; the check is still on the target,
         // which shares the parent.
         late->transform.SetLocalPosition({0, 0, 3});
         late->AddComponent<SphereCollider>();
         r.parent->transform.SetPosition({0, 0, 0});
         r.Steps(1);
         r.parent->transform.SetPosition({6, 0, 0});
       },
       6, 0},
      {"the parent scaled", Kind::Box, [](Rig& r) { r.parent->transform.SetLocalScale({4, 1, 1}); }, 1.5f, kNowhere},
      {"reparented, local values kept", Kind::Box, [](Rig& r) { r.target->transform.SetParent(&r.other->transform, false); },
       10, 0},
      {"reparented under a moved parent", Kind::Box,
       [](Rig& r) {
         // Keeping the world position gives a local x of 0 - 10 = -10, so moving the new parent to
         // 7 puts the target at -3.
         r.target->transform.SetParent(&r.other->transform, true);
         r.Steps(1);
         r.other->transform.SetPosition({7, 0, 0});
       },
       -3, 0},
      {"box size", Kind::Box, [](Rig& r) { As<BoxCollider>(r)->SetSize({4, 1, 1}); }, 1.5f, kNowhere},
      {"centre", Kind::Box, [](Rig& r) { r.collider->SetCenter({2, 0, 0}); }, 2, 0},
      {"sphere radius", Kind::Sphere, [](Rig& r) { As<SphereCollider>(r)->SetRadius(2); }, 1.5f, kNowhere},
      {"capsule direction", Kind::Capsule, [](Rig& r) { As<CapsuleCollider>(r)->SetDirection(0); }, 1.5f, kNowhere},
      {"capsule height", Kind::Capsule,
       [](Rig& r) {
         As<CapsuleCollider>(r)->SetDirection(0);
         r.Steps(1);
         // The half length grows from 2 to 4, so x = 3.5 is covered only if the new height
         // arrived.
         As<CapsuleCollider>(r)->SetHeight(8);
       },
       3.5f, kNowhere},
      {"mesh", Kind::Mesh,
       [](Rig& r) { As<MeshCollider>(r)->SetMesh({{4, 0, -0.5f}, {5, 0, -0.5f}, {5, 0, 0.5f}, {4, 0, 0.5f}}, {0, 2, 1, 0, 3, 2}); },
       4.5f, 0},
      {"controller radius", Kind::Controller, [](Rig& r) { As<CharacterController>(r)->SetRadius(2); }, 1.5f, kNowhere},
      {"controller moved by Move, then its parent", Kind::Controller,
       [](Rig& r) {
         // The shift of 0.3 is less than the radius of 0.5, so a ray at z = 0 still meets the
         // controller.
         As<CharacterController>(r)->Move({0, 0, 0.3f});
         r.Steps(1);
         r.parent->transform.SetPosition({5, 0, 0});
       },
       5, 0},
      {"layer the rays skip", Kind::Box, [](Rig& r) { r.target->SetLayer(Layers::IgnoreRaycast); }, kNowhere, 0},
      {"trigger", Kind::Box, [](Rig& r) { r.collider->SetIsTrigger(true); }, kNowhere, 0},
      {"disabled", Kind::Box, [](Rig& r) { r.collider->SetEnabled(false); }, kNowhere, 0},
      {"parent deactivated", Kind::Box, [](Rig& r) { r.parent->SetActive(false); }, kNowhere, 0},
      {"moved while inactive, then activated", Kind::Box,
       [](Rig& r) {
         r.parent->SetActive(false);
         r.Steps(1);
         // The target is inactive during this move, so activation has to bring it back at 5 and
         // not at the place physics last knew.
         r.grand->transform.SetPosition({5, 0, 0});
         r.parent->SetActive(true);
       },
       5, 0},
      {"disabled, resized and enabled", Kind::Box,
       [](Rig& r) {
         r.collider->SetEnabled(false);
         r.Steps(1);
         As<BoxCollider>(r)->SetSize({4, 1, 1});
         r.collider->SetEnabled(true);
       },
       1.5f, kNowhere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each entry keeps one change from leaking into the next.
    Rig r(c.kind);
    r.Steps(2);
    ASSERT_TRUE(r.Seen(0)) << "in place before the change";
    c.change(r);
    r.Steps(1);
    if (!std::isnan(c.seenAt)) {
      EXPECT_TRUE(r.Seen(c.seenAt)) << "at its new place";
    } else {
      for (float x : {-1.0f, 0.0f, 1.0f, 5.0f}) EXPECT_FALSE(r.Seen(x)) << "nowhere, x " << x;
    }
    if (!std::isnan(c.goneAt)) {
      EXPECT_FALSE(r.Seen(c.goneAt)) << "not where it was";
    }
  }
}

TEST(ChangedColliders, OnlyChangedCollidersAreVisited) {
  Rig r(Kind::Box);
  GameObject* sibling = r.engine.CreateGameObject("Sibling", &r.parent->transform);
  sibling->AddComponent<SphereCollider>();
  r.Steps(2);
  auto visitsOfAStep = [&] {
    // The counter keeps growing, so the visits of one step are the difference around it.
    const std::uint64_t before = r.physics.ColliderVisits();
    r.Steps(1);
    return r.physics.ColliderVisits() - before;
  };
  EXPECT_EQ(visitsOfAStep(), 0u) << "nothing changed";
  r.target->transform.SetPosition({1, 0, 0});
  EXPECT_EQ(visitsOfAStep(), 1u) << "one moved";
  r.grand->transform.SetPosition({0, 0, 1});
  // Two writes before one step still count one visit for each of the two colliders below, the
  // target and its sibling.
  r.grand->transform.SetPosition({0, 0, 2});
  EXPECT_EQ(visitsOfAStep(), 2u) << "the two below a moved grandparent, once each";
  As<BoxCollider>(r)->SetSize({2, 1, 1});
  // Size and tag are changed on the same collider, so they share a single visit.
  r.target->SetTag("Other");
  EXPECT_EQ(visitsOfAStep(), 1u) << "a changed size and tag";
  r.other->transform.SetPosition({11, 0, 0});
  EXPECT_EQ(visitsOfAStep(), 0u) << "a move of an object without colliders";
  EXPECT_EQ(visitsOfAStep(), 0u);
}

// A gate trigger and a visitor resting inside it: tags and handlers decide which pairs are tracked.
struct Gate : PhysicsFixture {
  std::vector<std::string> log;
  GameObject* gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* visitor = Sphere("Visitor", {0.5f, 0, 0}, 0.5f);
  std::vector<std::string> Step() {
    Steps(1);
    std::vector<std::string> out;
    // Swapping empties the log but leaves the member where it is, so the probe's pointer to it
    // stays valid and each result holds the events of one step.
    out.swap(log);
    return out;
  }
};

// Logs like its base but asks only for visitors tagged "Player". The filter is a function static,
// so the returned pointer outlives the call.
class PlayerProbe : public TriggerProbe {
 public:
  const TagFilter* TriggerTags() const override {
    static const TagFilter tags{"Player"};
    return &tags;
  }
};

TEST(ChangedColliders, ATriggerWrittenAsItWasKeepsItsPairs) {
  using Log = std::vector<std::string>;
  Gate g;
  g.gate->AddComponent<TriggerProbe>()->log = &g.log;
  EXPECT_EQ(g.Step(), Log{"Gate.Enter:Visitor"});
  for (int i = 0; i < 3; ++i) {
    g.gate->transform.SetPosition(g.gate->transform.Position());
    // Both sides of the pair are rewritten with their own values; a lost and rebuilt pair would
    // show up as Exit or Enter instead of Stay.
    g.visitor->transform.SetLocalRotation(g.visitor->transform.LocalRotation());
    EXPECT_EQ(g.Step(), Log{"Gate.Stay:Visitor"}) << "written as it was, step " << i;
  }
  g.gate->transform.SetPosition(g.gate->transform.Position());
  // The gate now spans x from 4 to 6, while the visitor ends at 1.
  g.gate->transform.SetPosition({5, 0, 0});
  EXPECT_EQ(g.Step(), Log{"Gate.Exit:Visitor"}) << "written as it was, then moved away";
}

TEST(ChangedColliders, TagsAndHandlersChangedOnCollidersAtRestAreSeen) {
  using Log = std::vector<std::string>;
  {
    // The tag changes, and a query syncs the colliders before the step: the tag still counts at it.
    Gate g;
    g.gate->AddComponent<PlayerProbe>()->log = &g.log;
    EXPECT_EQ(g.Step(), Log{});
    g.visitor->SetTag("Player");
    g.physics.SyncTransforms();
    EXPECT_EQ(g.Step(), Log{"Gate.Enter:Visitor"});
    g.visitor->SetTag("Untagged");
    // The visitor has not moved, and losing the wanted tag ends the pair without an Exit event.
    EXPECT_EQ(g.Step(), Log{});
    EXPECT_EQ(g.physics.TriggerPairCount(), 0u) << "the pair is no longer wanted";
  }
  {
    // A handler is added to a collider's object and later removed.
    Gate g;
    g.visitor->SetTag("Player");
    // The tag alone is not enough: with no handler on either object, no pair is tracked.
    EXPECT_EQ(g.Step(), Log{});
    EXPECT_EQ(g.physics.TriggerPairCount(), 0u);
    auto* probe = g.gate->AddComponent<PlayerProbe>();
    probe->log = &g.log;
    // Enter arrives although the visitor was already inside, because the pair is only tracked from
    // this step on.
    EXPECT_EQ(g.Step(), Log{"Gate.Enter:Visitor"});
    g.engine.Destroy(probe);  // gone at the end of the next frame
    // The probe is still there during the first of these frames; the second runs without it.
    g.Steps(2);
    EXPECT_EQ(g.physics.TriggerPairCount(), 0u) << "no handler wants the pair";
  }
}

}  // namespace
}  // namespace platform::testing

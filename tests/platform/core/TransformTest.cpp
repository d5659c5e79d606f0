/*
 * Checks that world values kept by a transform hierarchy never go stale. Each case builds a chain,
 * reads every node's position so that it is cached, makes one kind of write, then compares
 * position, rotation and lossy scale bit for bit with a second chain built in a new engine. The
 * second chain copies the local values left after the write, so a case needs no expected numbers.
 * The leaf's version is compared as well, because a write higher up has to reach it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace platform {
namespace {

// Compares bytes, as == would call -0 and +0 equal. T must have no padding, whose bytes would be
// compared too.
template <class T>
bool SameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A chain of three below a root, each with its own non-trivial local values.
struct Chain {
  Engine engine;
  std::vector<Transform*> nodes;  // root first
  explicit Chain(int length = 4) {
    Transform* parent = nullptr;
    for (int i = 0; i < length; ++i) {
      GameObject* go = engine.CreateGameObject("n" + std::to_string(i), parent);
      Transform& t = go->transform;
      const float f = static_cast<float>(i + 1);
      // With f running from 1 to 4, the root gets (0.3, -0.7, 1.1) and the leaf (1.2, -0.7,
      // 0.275), so no two nodes share a local pose.
      t.SetLocalPosition({0.3f * f, -0.7f, 1.1f / f});
      t.SetLocalRotation(Quaternion::Euler(10.0f * f, 37.0f, -5.0f * f));
      t.SetLocalScale({1.0f, 1.0f + 0.1f * f, 1.0f});
      nodes.push_back(&t);
      parent = &t;
    }
  }
  Transform& Leaf() { return *nodes.back(); }
};

// Every node's world values equal those of a chain built from scratch with the same local values.
void ExpectSameAsFresh(Chain& kept) {
  Engine fresh;
  Transform* parent = nullptr;
  // Each entry is parented to the one before it, so the list must run from parent to child without
  // gaps.
  for (Transform* t : kept.nodes) {
    Transform* f = &fresh.CreateGameObject("fresh", parent)->transform;
    f->SetLocalScale(t->LocalScale());
    f->SetLocalPositionAndRotation(t->LocalPosition(), t->LocalRotation());
    SCOPED_TRACE(t->gameObject->name);
    EXPECT_TRUE(SameBits(t->Position(), f->Position()));
    EXPECT_TRUE(SameBits(t->Rotation(), f->Rotation()));
    EXPECT_TRUE(SameBits(t->LossyScale(), f->LossyScale()));
    parent = f;
  }
}

TEST(Transforms, KeptWorldValuesEqualAFreshChainAfterEveryKindOfWrite) {
  struct Case {
    const char* name;
    std::function<void(Chain&)> write;
    bool writes = true;        // the leaf's version must move on
    bool reparented = false;   // n2 now hangs from the root: the chain compared is root, n2, n3
  };
  // Writes a node's current values back through each setter. SetPosition goes through world space
  // and may round the local position, which does no harm as the comparison reads the locals
  // afterwards.
  auto again = [](Transform& t) {
    t.SetLocalPosition(t.LocalPosition());
    t.SetLocalRotation(t.LocalRotation());
    t.SetLocalScale(t.LocalScale());
    t.SetLocalPositionAndRotation(t.LocalPosition(), t.LocalRotation());
    t.SetPosition(t.Position());
  };
  const std::vector<Case> cases = {
      {"nothing", [](Chain&) {}, false},
      {"every setter on the root with its own values", [&](Chain& c) { again(*c.nodes[0]); }},
      {"every setter on the leaf with its own values", [&](Chain& c) { again(c.Leaf()); }},
      {"the root's own values, then a new one", [&](Chain& c) {
         again(*c.nodes[0]);
         c.nodes[0]->SetLocalPosition({5, 0, 0});
       }},
      {"a middle node moved after the root was written as it was", [&](Chain& c) {
         again(*c.nodes[0]);
         c.nodes[1]->SetLocalRotation(Quaternion::Euler(0, 90, 0));
       }},
      {"the root moved, read, then written as it was", [&](Chain& c) {
         c.nodes[0]->SetLocalPosition({1, 2, 3});
         (void)c.Leaf().Position();
         again(*c.nodes[0]);
       }},
      {"-0 written over +0", [](Chain& c) {
         c.nodes[0]->SetLocalPosition({0.0f, 0.0f, 0.0f});
         (void)c.Leaf().Position();
         c.nodes[0]->SetLocalPosition({-0.0f, 0.0f, -0.0f});
         EXPECT_TRUE(SameBits(c.nodes[0]->Position(), Vector3{-0.0f, 0.0f, -0.0f})) << "a zero's sign is a change";
       }},
      {"a rotation that needs normalising, equal once normalised", [](Chain& c) {
         Quaternion q = c.nodes[2]->LocalRotation();
         // Longer by half but the same rotation once normalised; the version must still move on.
         c.nodes[2]->SetLocalRotation({q.x * 1.5f, q.y * 1.5f, q.z * 1.5f, q.w * 1.5f});
       }},
      {"scale written as it was on the middle, then changed on the root", [](Chain& c) {
         c.nodes[1]->SetLocalScale(c.nodes[1]->LocalScale());
         c.nodes[0]->SetLocalScale({2, 2, 2});
       }},
      {"reparented, world pose kept", [](Chain& c) { c.nodes[2]->SetParent(c.nodes[0], true); }, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Chain c;
    for (Transform* t : c.nodes) (void)t->Position();  // cached before the write
    const std::uint32_t before = c.Leaf().Version();
    k.write(c);
    if (k.writes) {
      EXPECT_NE(c.Leaf().Version(), before) << "every write gives a new version";
    }
    // n1 is still in the engine but no longer above n2, so it leaves the list to keep neighbours
    // parent and child.
    if (k.reparented) c.nodes.erase(c.nodes.begin() + 1);
    ExpectSameAsFresh(c);
  }
}

}  // namespace
}  // namespace platform

#pragma once
// Internal to platform/physics: the proxies the facility keeps for each component, the two Bullet
// worlds, and the helpers its parts share. Nothing outside platform/physics includes this.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Ref.h"
#include "platform/physics/CharacterSweep.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsQueries.h"

namespace platform {

class CharacterJoint;
class Rigidbody;

namespace detail {

struct BodyProxy;
struct PhysicsWorld;

enum class EntryKind : std::uint8_t { Collider, Body };

struct Entry {
  EntryKind kind;
};

// What decides the collision shape; a change rebuilds it.
struct ShapeKey {
  Vector3 size{};
  float radius = 0.0f;
  float height = 0.0f;
  int direction = 0;
  std::uint32_t meshVersion = 0;
  Vector3 scale{1, 1, 1};
  bool operator==(const ShapeKey& o) const {
    return size.x == o.size.x && size.y == o.size.y && size.z == o.size.z && radius == o.radius &&
           height == o.height && direction == o.direction && meshVersion == o.meshVersion && scale.x == o.scale.x &&
           scale.y == o.scale.y && scale.z == o.scale.z;
  }
};

// What a collider's next sync visit must look at (its marks); a sync visits only marked colliders.
inline constexpr unsigned kMarkPose = ObjectWatcher::Pose;            // it or an ancestor moved
inline constexpr unsigned kMarkValues = ObjectWatcher::Values;        // layer, trigger, centre, shape
inline constexpr unsigned kMarkListeners = ObjectWatcher::Listeners;  // tag, components (once a step)
inline constexpr unsigned kMarkTouched = ObjectWatcher::Touched;      // written, but as it was
inline constexpr unsigned kMarkAll = kMarkPose | kMarkValues | kMarkListeners | kMarkTouched;

// As the watcher on its object's transform, it is marked and queued in the world's changed list.
struct ColliderProxy : Entry, ObjectWatcher {
  // What every step reads comes first, together; the Bullet objects and mesh data follow.
  Collider* collider = nullptr;
  GameObject* go = nullptr;
  Transform* transform = nullptr;
  std::uint64_t serial = 0;
  std::uint32_t slot = 0;  // place in the world's collider list, which is in serial order
  std::uint32_t version = 0;
  std::uint32_t shapeEpoch = 0;  // advances with every shape built for it
  std::uint64_t placed = 0;  // the world's step stamp when it was last put in the query world
  int layer = 0;
  // Its object's tag as one of the world's filter-tag bits, and the bits its trigger handlers want.
  std::uint64_t tagBit = 0;
  std::uint64_t wants = 0;
  ColliderShape shape = ColliderShape::Box;
  bool controller = false;
  bool trigger = false;
  bool listensStay = false;    // its object has a stay handler
  bool looseValid = false;
  bool obstacleStale = false;  // moved since the obstacle was last placed
  Vector3 center{};
  ShapeKey key{};
  // The loose box the query broadphase holds for a moving collider.
  btVector3 looseMin{0, 0, 0}, looseMax{0, 0, 0};
  // The shape's own box where it was last placed: trigger pairs whose boxes miss skip the exact test.
  btVector3 tightMin{0, 0, 0}, tightMax{0, 0, 0};
  BodyProxy* body = nullptr;
  std::string tagSeen;  // its object's tag when tagBit was taken
  std::unique_ptr<btCollisionShape> btShape;
  btCollisionObject object;
  std::unique_ptr<btCollisionObject> obstacle;  // stand-in inside the dynamics world
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<float> meshVerts;
  std::vector<int> meshIdx;
};

struct JointProxy {
  CharacterJoint* joint = nullptr;
  // The body on the joint's own object, looked up once (again only if it goes away).
  Ref<Rigidbody> own;
  BodyProxy* a = nullptr;
  BodyProxy* b = nullptr;
  std::unique_ptr<btConeTwistConstraint> constraint;
  bool dirty = true;
};

struct BodyProxy : Entry {
  Rigidbody* rb = nullptr;
  GameObject* go = nullptr;
  Transform* transform = nullptr;
  std::uint64_t serial = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderProxy*> attached;
  bool dirty = true;
  bool inWorld = false;
  bool kinematic = false;
  float mass = 0.0f;
  int layer = 0;
  int depth = 0;
  std::uint32_t version = 0;
};

// Why a touching pair still touches: measured in one shape's frame (the fixed one), the other
// (the mover) may move by less than margin and the exact test would still say yes. See ShapeTests.
struct OverlapProof {
  bool valid = false;
  bool frameIsB = false;  // the fixed shape is the pair's b (else its a)
  float margin = 0.0f;    // metres
  float reach = 0.0f;     // the mover's farthest segment point from its origin
  std::uint32_t shapeA = 0, shapeB = 0;  // the shapes' epochs when proven
  std::uint64_t lo = 0, hi = 0;           // the pair's serials
  btTransform rel;        // the mover's pose in the fixed shape's frame when proven
};

inline constexpr std::uint32_t kNoProof = 0xFFFFFFFFu;

// A tag no declared filter names, and every tag (a handler with no filter).
inline constexpr std::uint64_t kOtherTag = 1ull << 63;
inline constexpr std::uint64_t kAllTags = ~0ull;
inline constexpr std::size_t kMaxFilterTags = 63;

struct Contact {
  std::uint64_t lo, hi;
  ColliderProxy* a;  // serial lo
  ColliderProxy* b;  // serial hi
  bool enteredA = false;
  bool enteredB = false;
  std::uint32_t proof = kNoProof;  // into the world's proofs, owned by the contact
};

inline btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 Pv(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion Pq(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline int LayerBit(int layer) { return static_cast<int>(Layers::Mask(layer)); }

struct PhysicsWorld;

// Query world pairs: only those that can raise trigger events.
struct QueryPairFilter final : btOverlapFilterCallback {
  const PhysicsWorld* w = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Dynamics world pairs: a simulated body against anything solid.
struct DynamicsPairFilter final : btOverlapFilterCallback {
  const PhysicsWorld* w = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Pairs were chosen by the broadphase filter; static trigger volumes still need their narrow phase.
struct QueryDispatcher final : btCollisionDispatcher {
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return a->checkCollideWith(b) && b->checkCollideWith(a);
  }
};

struct PhysicsWorld {
  std::uint32_t collides[Layers::Count];

  btDefaultCollisionConfiguration config;
  QueryDispatcher queryDispatcher{&config};
  btDbvtBroadphase queryBroadphase;
  QueryPairFilter queryFilter;
  btCollisionWorld query{&queryDispatcher, &queryBroadphase, &config};

  btCollisionDispatcher dynDispatcher{&config};
  btDbvtBroadphase dynBroadphase;
  DynamicsPairFilter dynFilter;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dynDispatcher, &dynBroadphase, &solver, &config};

  std::vector<ColliderProxy*> colliders;  // registration order
  std::vector<BodyProxy*> bodies;
  std::vector<JointProxy*> joints;
  std::vector<Contact> contacts;  // sorted by (lo, hi)
  // The touching pairs' proofs, kept apart so that contacts stay small to sort; freed slots are reused.
  std::vector<OverlapProof> proofs;
  std::vector<std::uint32_t> freeProofs;
  // Registered since the last sync: their fields are often set right after AddComponent.
  std::vector<ColliderProxy*> fresh;
  // Marked colliders (ColliderProxy::marks), in no order; visiting is scratch for a sync.
  std::vector<ObjectWatcher*> changed;
  std::vector<std::uint64_t> changedSlots;  // a sync's bit set of their places in the collider list
  std::uint64_t visits = 0;  // colliders the syncs brought up to date so far
  // Obstacles are only needed while something is simulated; moves are caught up before a step.
  std::vector<ColliderProxy*> staleObstacles;
  std::vector<btCollisionObject*> sweepScratch;  // the character sweep's candidates
  SweepMemo sweepMemo;                           // and its last casts against boxes
  BroadphaseWalk walk;                           // the queries' broadphase walks
  std::vector<std::uint32_t> sortCounts;  // for ordering the contacts
  std::vector<Contact> sortScratch;
  std::uint64_t nextSerial = 1;
  // Advances once per step, right after the trigger pairs are read: a collider placed since then
  // carries the current value and its pairs are tested again; pairs of two resting colliders keep
  // last step's answer.
  std::uint64_t stamp = 1;
  std::uint64_t removals = 0;  // colliders unregistered so far; their contacts go with them
  int triggers = 0;
  bool matrixDirty = false;
  // Declared trigger filters (Physics::filterTriggers): the tags they name get one bit each, in the
  // order first seen; each filter's bits are kept by its address (filters are static, one per type).
  bool filtering = true;
  std::vector<std::string> filterTags;
  std::vector<std::pair<const TagFilter*, std::uint64_t>> filterMasks;
  // The filter looked up last: the hit zones of a crowd all share one.
  const TagFilter* lastFilter = nullptr;
  std::uint64_t lastMask = 0;

  PhysicsWorld() {
    std::fill(std::begin(collides), std::end(collides), 0xFFFFFFFFu);
    queryFilter.w = this;
    dynFilter.w = this;
    queryBroadphase.getOverlappingPairCache()->setOverlapFilterCallback(&queryFilter);
    dynBroadphase.getOverlappingPairCache()->setOverlapFilterCallback(&dynFilter);
    query.setForceUpdateAllAabbs(false);
    dynamics.setForceUpdateAllAabbs(false);
  }

  std::uint32_t NewProof(const OverlapProof& p) {
    if (freeProofs.empty()) {
      proofs.push_back(p);
      return static_cast<std::uint32_t>(proofs.size() - 1);
    }
    const std::uint32_t k = freeProofs.back();
    freeProofs.pop_back();
    proofs[k] = p;
    return k;
  }
  void FreeProof(std::uint32_t k) {
    if (k == kNoProof) return;
    proofs[k].valid = false;
    freeProofs.push_back(k);
  }
  // A broadphase pair remembers its contact's proof (its spare pointer holds the index + 1); the
  // proof names its pair, so a stale or foreign value is simply not used.
  static void Remember(btBroadphasePair& pair, std::uint32_t k) {
    pair.m_internalInfo1 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(k) + 1u);
  }
  std::uint32_t Recall(const btBroadphasePair& pair, std::uint64_t lo, std::uint64_t hi) const {
    const auto v = reinterpret_cast<std::uintptr_t>(pair.m_internalInfo1);
    if (v == 0 || v > proofs.size()) return kNoProof;
    const auto k = static_cast<std::uint32_t>(v - 1);
    const OverlapProof& p = proofs[k];
    return p.valid && p.lo == lo && p.hi == hi ? k : kNoProof;
  }

  std::uint64_t TagBit(std::string_view tag) const {
    for (std::size_t i = 0; i < filterTags.size(); ++i)
      if (filterTags[i] == tag) return 1ull << i;
    return kOtherTag;
  }
  // Whether some component on either side wants the other's tag: only such pairs are tracked.
  bool Wanted(const ColliderProxy& a, const ColliderProxy& b) const {
    return !filtering || (a.wants & b.tagBit) != 0 || (b.wants & a.tagBit) != 0;
  }

  bool Collides(int a, int b) const {
    if (a < 0 || a >= Layers::Count || b < 0 || b >= Layers::Count) return true;
    return (collides[a] >> b) & 1u;
  }
};

// Trigger filters (PhysicsWorld.cpp).
/// Whether any component ever added to the object has a trigger hook.
inline bool ListensTriggers(const GameObject& go) {
  return go.AnyOverrides(Hook::OnTriggerEnter) || go.AnyOverrides(Hook::OnTriggerStay) ||
         go.AnyOverrides(Hook::OnTriggerExit);
}
/// Two tags compare equal; short ones without a call.
inline bool SameText(const std::string& a, const std::string& b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  if (n >= 8 && n <= 16) {
    std::uint64_t x0, y0, x1, y1;
    std::memcpy(&x0, x, 8);
    std::memcpy(&y0, y, 8);
    std::memcpy(&x1, x + n - 8, 8);
    std::memcpy(&y1, y + n - 8, 8);
    return ((x0 ^ y0) | (x1 ^ y1)) == 0;
  }
  if (n >= 4 && n < 8) {
    std::uint32_t x0, y0, x1, y1;
    std::memcpy(&x0, x, 4);
    std::memcpy(&y0, y, 4);
    std::memcpy(&x1, x + n - 4, 4);
    std::memcpy(&y1, y + n - 4, 4);
    return ((x0 ^ y0) | (x1 ^ y1)) == 0;
  }
  return std::memcmp(x, y, n) == 0;
}
/// The tag bits a filter accepts; a filter seen for the first time names its tags.
std::uint64_t FindMask(PhysicsWorld& w, const TagFilter& f);
inline std::uint64_t MaskOf(PhysicsWorld& w, const TagFilter& f) {
  if (&f == w.lastFilter) return w.lastMask;
  const std::uint64_t mask = FindMask(w, f);
  w.lastFilter = &f;
  w.lastMask = mask;
  return mask;
}
/// The tag bits the trigger handlers on an object act on, from their declared filters.
std::uint64_t WantsOf(PhysicsWorld& w, const GameObject& go);

// Shapes and poses (PhysicsWorld.cpp).
/// The values that decide a collider's shape; the scale is only read again when rescale is set.
ShapeKey KeyOf(const ColliderProxy& p, bool rescale = true);
/// Builds the Bullet shape from the proxy's key.
void BuildShape(ColliderProxy& p);
/// The collider's world pose for Bullet.
btTransform PoseOf(const ColliderProxy& p);
/// Number of ancestors of a transform.
int DepthOf(const Transform* t);

// Collider proxies (ColliderProxies.cpp).
/// Puts a collider in the query world with its current shape and pose.
void AddToQuery(PhysicsWorld& w, ColliderProxy& p);
/// Moves a collider in the query world, touching the broadphase only when it leaves its loose box.
void PlaceInQuery(PhysicsWorld& w, ColliderProxy& p, const btTransform& pose);
/// Notes that a collider's dynamics stand-in must follow it before the next dynamics step.
void MarkObstacleStale(PhysicsWorld& w, ColliderProxy& p);
/// Brings the stand-ins of moved colliders up to date.
void RefreshObstacles(PhysicsWorld& w);
/// Adds or drops a collider's stand-in in the dynamics world as its role asks.
void UpdateObstacle(PhysicsWorld& w, ColliderProxy& p);
/// Takes a collider off its rigid body.
void DetachFromBody(ColliderProxy& p);
/// Puts a solid collider on its object's rigid body, if there is one.
void AttachToBody(PhysicsWorld& w, ColliderProxy& p);
/// Takes a collider out of both worlds and puts it back (layer, trigger flag or shape changed).
void Readd(PhysicsWorld& w, ColliderProxy& p);
/// Brings one collider up to date with what its marks name (kMark*).
void SyncCollider(PhysicsWorld& w, ColliderProxy* p, unsigned marks);
/// Syncs a marked collider: all its marks, or with listeners false all but kMarkListeners, which
/// wait (once a step is enough: only the trigger pairs depend on tags and handlers).
void Visit(PhysicsWorld& w, ColliderProxy& p, bool listeners);
/// Brings the colliders registered since the last sync up to date.
void SyncFresh(PhysicsWorld& w);

// Bodies and joints (BodyProxies.cpp).
/// Takes out the constraints of every joint on a body.
void RemoveJointsOf(PhysicsWorld& w, BodyProxy* b);
/// Rebuilds a body's compound shape and puts it back in the dynamics world.
void RebuildBody(PhysicsWorld& w, BodyProxy& b);
/// Makes (or remakes) a joint's constraint between two bodies when both are in the world.
void BuildJoint(PhysicsWorld& w, JointProxy& j, BodyProxy* a, BodyProxy* b);

// Runs one trigger hook on every live component of self's object that overrides it.
// With filter set, a component whose TriggerTags leaves out the other's tag is passed over.
template <class Alive>
void Deliver(Hook h, Collider& self, Collider& other, Alive&& alive, const Physics::DeliveryObserver& observer,
             bool filter) {
  GameObject* go = self.gameObject;
  if (!go->AnyOverrides(h)) return;
  const auto& comps = go->Components();
  for (std::size_t i = 0; i < comps.size(); ++i) {
    Component* k = comps[i].get();
    // Most components never listen: skip them before the (costlier) liveness checks.
    if (!k->Overrides(h)) continue;
    if (!go->ActiveInHierarchy() || go->IsDestroying() || !alive()) return;
    if (!k->IsActiveAndEnabled() || k->IsDestroying()) continue;
    if (filter)
      if (const TagFilter* f = k->TriggerTags(); f && !f->Accepts(other.gameObject->Tag())) continue;
    if (observer) observer(h, *k, other);
    switch (h) {
      case Hook::OnTriggerEnter: k->OnTriggerEnter(other); break;
      case Hook::OnTriggerStay: k->OnTriggerStay(other); break;
      case Hook::OnTriggerExit: k->OnTriggerExit(other); break;
      default: break;
    }
  }
}

}  // namespace detail
}  // namespace platform

#include "platform/physics/Physics.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

namespace detail {

struct BodyProxy;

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

struct ColliderProxy : Entry {
  // What every step reads comes first, together; the Bullet objects and mesh data follow.
  Collider* collider = nullptr;
  GameObject* go = nullptr;
  Transform* transform = nullptr;
  std::uint64_t serial = 0;
  std::uint32_t slot = 0;  // place in the world's collider list, which is in serial order
  std::uint32_t version = 0;
  std::uint64_t placed = 0;  // the world's step stamp when it was last put in the query world
  int layer = 0;
  ColliderShape shape = ColliderShape::Box;
  bool controller = false;
  bool trigger = false;
  bool listensStay = false;    // its object has a stay handler (read at each sync)
  bool looseValid = false;
  bool obstacleStale = false;  // moved since the obstacle was last placed
  Vector3 center{};
  ShapeKey key{};
  // The loose box the query broadphase holds for a moving collider.
  btVector3 looseMin{0, 0, 0}, looseMax{0, 0, 0};
  // The shape's own box where it was last placed: trigger pairs whose boxes miss skip the exact test.
  btVector3 tightMin{0, 0, 0}, tightMax{0, 0, 0};
  BodyProxy* body = nullptr;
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

struct Contact {
  std::uint64_t lo, hi;
  ColliderProxy* a;  // serial lo
  ColliderProxy* b;  // serial hi
  bool enteredA = false;
  bool enteredB = false;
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
  // Registered since the last sync: their fields are often set right after AddComponent.
  std::vector<ColliderProxy*> fresh;
  // Obstacles are only needed while something is simulated; moves are caught up before a step.
  std::vector<ColliderProxy*> staleObstacles;
  std::vector<btCollisionObject*> sweepScratch;  // the character sweep's candidates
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

  PhysicsWorld() {
    std::fill(std::begin(collides), std::end(collides), 0xFFFFFFFFu);
    queryFilter.w = this;
    dynFilter.w = this;
    queryBroadphase.getOverlappingPairCache()->setOverlapFilterCallback(&queryFilter);
    dynBroadphase.getOverlappingPairCache()->setOverlapFilterCallback(&dynFilter);
    query.setForceUpdateAllAabbs(false);
    dynamics.setForceUpdateAllAabbs(false);
  }

  bool Collides(int a, int b) const {
    if (a < 0 || a >= Layers::Count || b < 0 || b >= Layers::Count) return true;
    return (collides[a] >> b) & 1u;
  }
};

bool QueryPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* a = static_cast<ColliderProxy*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
  auto* b = static_cast<ColliderProxy*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
  if (!a || !b || a == b) return false;
  if (!a->trigger && !b->trigger) return false;
  if (a->go == b->go) return false;
  return w->Collides(a->layer, b->layer);
}

bool DynamicsPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* a = static_cast<Entry*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
  auto* b = static_cast<Entry*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
  if (!a || !b || a == b) return false;
  auto simulated = [](const Entry* e) {
    return e->kind == EntryKind::Body && !static_cast<const BodyProxy*>(e)->kinematic;
  };
  if (!simulated(a) && !simulated(b)) return false;
  auto goOf = [](const Entry* e) {
    return e->kind == EntryKind::Body ? static_cast<const BodyProxy*>(e)->go : static_cast<const ColliderProxy*>(e)->go;
  };
  auto layerOf = [](const Entry* e) {
    return e->kind == EntryKind::Body ? static_cast<const BodyProxy*>(e)->layer
                                      : static_cast<const ColliderProxy*>(e)->layer;
  };
  if (goOf(a) == goOf(b)) return false;
  return w->Collides(layerOf(a), layerOf(b));
}

namespace {

// The scale is only read again when the transform may have changed (rescale).
ShapeKey KeyOf(const ColliderProxy& p, bool rescale = true) {
  ShapeKey k;
  const Collider* c = p.collider;
  if (rescale) {
    Vector3 s = p.transform->LossyScale();
    k.scale = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  } else {
    k.scale = p.key.scale;
  }
  if (p.controller) {
    auto* cc = static_cast<const CharacterController*>(c);
    k.radius = cc->radius;
    k.height = cc->height;
    k.scale = {1, 1, 1};
    return k;
  }
  switch (p.shape) {
    case ColliderShape::Box: k.size = static_cast<const BoxCollider*>(c)->size; break;
    case ColliderShape::Sphere: k.radius = static_cast<const SphereCollider*>(c)->radius; break;
    case ColliderShape::Capsule: {
      auto* cap = static_cast<const CapsuleCollider*>(c);
      k.radius = cap->radius;
      k.height = cap->height;
      k.direction = cap->direction;
      break;
    }
    case ColliderShape::Mesh: k.meshVersion = static_cast<const MeshCollider*>(c)->MeshVersion(); break;
  }
  return k;
}

void BuildShape(ColliderProxy& p) {
  const ShapeKey& k = p.key;
  const float tiny = 1e-4f;
  if (p.controller) {
    float r = std::max(k.radius, tiny);
    p.btShape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, k.height - 2.0f * r));
    return;
  }
  switch (p.shape) {
    case ColliderShape::Box: {
      Vector3 h = Vector3::Scale(k.size, k.scale) * 0.5f;
      h = {std::max(std::fabs(h.x), tiny), std::max(std::fabs(h.y), tiny), std::max(std::fabs(h.z), tiny)};
      auto box = std::make_unique<btBoxShape>(Bt(h));
      // Thin boxes (floors, walls) must not lose their faces to the default margin.
      box->setMargin(std::min(0.04f, std::min(h.x, std::min(h.y, h.z)) * 0.5f));
      box->setImplicitShapeDimensions(Bt(h) - btVector3(box->getMargin(), box->getMargin(), box->getMargin()));
      p.btShape = std::move(box);
      break;
    }
    case ColliderShape::Sphere: {
      float m = std::max(k.scale.x, std::max(k.scale.y, k.scale.z));
      p.btShape = std::make_unique<btSphereShape>(std::max(k.radius * m, tiny));
      break;
    }
    case ColliderShape::Capsule: {
      int d = std::clamp(k.direction, 0, 2);
      float axisScale = k.scale[d];
      float radial = std::max(k.scale[(d + 1) % 3], k.scale[(d + 2) % 3]);
      float r = std::max(k.radius * radial, tiny);
      float cyl = std::max(0.0f, k.height * axisScale - 2.0f * r);
      if (d == 0) p.btShape = std::make_unique<btCapsuleShapeX>(r, cyl);
      else if (d == 1) p.btShape = std::make_unique<btCapsuleShape>(r, cyl);
      else p.btShape = std::make_unique<btCapsuleShapeZ>(r, cyl);
      break;
    }
    case ColliderShape::Mesh: {
      auto* mc = static_cast<const MeshCollider*>(p.collider);
      p.meshVerts.clear();
      p.meshIdx.clear();
      for (Vector3 v : mc->Vertices()) {
        p.meshVerts.push_back(v.x);
        p.meshVerts.push_back(v.y);
        p.meshVerts.push_back(v.z);
      }
      const int nv = static_cast<int>(mc->Vertices().size());
      const auto& tri = mc->Triangles();
      for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
        if (tri[i] < 0 || tri[i] >= nv || tri[i + 1] < 0 || tri[i + 1] >= nv || tri[i + 2] < 0 || tri[i + 2] >= nv)
          continue;
        p.meshIdx.insert(p.meshIdx.end(), {tri[i], tri[i + 1], tri[i + 2]});
      }
      if (p.meshIdx.empty()) {
        // An empty mesh still needs a shape; a tiny sphere far below hits nothing in practice.
        p.meshArray.reset();
        p.btShape = std::make_unique<btSphereShape>(tiny);
        break;
      }
      btIndexedMesh im;
      im.m_numTriangles = static_cast<int>(p.meshIdx.size() / 3);
      im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(p.meshIdx.data());
      im.m_triangleIndexStride = 3 * sizeof(int);
      im.m_numVertices = nv;
      im.m_vertexBase = reinterpret_cast<const unsigned char*>(p.meshVerts.data());
      im.m_vertexStride = 3 * sizeof(float);
      p.meshArray = std::make_unique<btTriangleIndexVertexArray>();
      p.meshArray->addIndexedMesh(im, PHY_INTEGER);
      auto shape = std::make_unique<btBvhTriangleMeshShape>(p.meshArray.get(), true, true);
      shape->setLocalScaling(Bt(k.scale));
      p.btShape = std::move(shape);
      break;
    }
  }
}

btTransform PoseOf(const ColliderProxy& p) {
  btTransform t;
  t.setOrigin(Bt(p.transform->TransformPoint(p.shape == ColliderShape::Mesh && !p.controller ? Vector3{} : p.center)));
  if (p.controller) t.setRotation(btQuaternion::getIdentity());
  else t.setRotation(Bt(p.transform->Rotation()));
  return t;
}

int DepthOf(const Transform* t) {
  int d = 0;
  for (const Transform* p = t->Parent(); p; p = p->Parent()) ++d;
  return d;
}

}  // namespace
}  // namespace detail

using detail::BodyProxy;
using detail::ColliderProxy;
using detail::Contact;
using detail::JointProxy;
using detail::PhysicsWorld;

namespace {

// Runs one trigger hook on every live component of self's object that overrides it.
template <class Alive>
void Deliver(Hook h, Collider& self, Collider& other, Alive&& alive) {
  GameObject* go = self.gameObject;
  if (!go->AnyOverrides(h)) return;
  const auto& comps = go->Components();
  for (std::size_t i = 0; i < comps.size(); ++i) {
    Component* k = comps[i].get();
    // Most components never listen: skip them before the (costlier) liveness checks.
    if (!k->Overrides(h)) continue;
    if (!go->ActiveInHierarchy() || go->IsDestroying() || !alive()) return;
    if (!k->IsActiveAndEnabled() || k->IsDestroying()) continue;
    switch (h) {
      case Hook::OnTriggerEnter: k->OnTriggerEnter(other); break;
      case Hook::OnTriggerStay: k->OnTriggerStay(other); break;
      case Hook::OnTriggerExit: k->OnTriggerExit(other); break;
      default: break;
    }
  }
}

}  // namespace

// ------------------------------------------------------------------ collider proxies

Physics::Physics(Engine& engine) : engine_(engine), w_(std::make_unique<PhysicsWorld>()) {
  w_->dynamics.setGravity(detail::Bt(gravity));
}

Physics::~Physics() {
  // Components normally unregister before the engine drops its services; anything left goes quietly.
  for (JointProxy* j : w_->joints) {
    if (j->constraint) w_->dynamics.removeConstraint(j->constraint.get());
    j->joint->proxy_ = nullptr;
    delete j;
  }
  for (BodyProxy* b : w_->bodies) {
    if (b->inWorld) w_->dynamics.removeRigidBody(b->body.get());
    b->rb->proxy_ = nullptr;
    delete b;
  }
  for (ColliderProxy* p : w_->colliders) {
    w_->query.removeCollisionObject(&p->object);
    if (p->obstacle) w_->dynamics.removeCollisionObject(p->obstacle.get());
    p->collider->proxy_ = nullptr;
    delete p;
  }
}

namespace {

void AddToQuery(PhysicsWorld& w, ColliderProxy& p) {
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  p.object.setCollisionFlags(flags);
  p.object.setCollisionShape(p.btShape.get());
  p.object.setWorldTransform(detail::PoseOf(p));
  w.query.addCollisionObject(&p.object, detail::LayerBit(p.layer), -1);
  p.btShape->getAabb(p.object.getWorldTransform(), p.tightMin, p.tightMax);
  p.placed = w.stamp;
  p.looseValid = false;
}

// A moving collider keeps a loose box in the query broadphase, so the tree is only touched when
// the shape leaves it; every query and trigger test checks the exact shape anyway.
constexpr float kLooseMargin = 0.2f;

void PlaceInQuery(PhysicsWorld& w, ColliderProxy& p, const btTransform& pose) {
  p.object.setWorldTransform(pose);
  p.placed = w.stamp;
  btBroadphaseProxy* handle = p.object.getBroadphaseHandle();
  if (!handle) return;
  p.btShape->getAabb(pose, p.tightMin, p.tightMax);
  const btVector3& lo = p.tightMin;
  const btVector3& hi = p.tightMax;
  if (p.looseValid && lo.x() >= p.looseMin.x() && lo.y() >= p.looseMin.y() && lo.z() >= p.looseMin.z() &&
      hi.x() <= p.looseMax.x() && hi.y() <= p.looseMax.y() && hi.z() <= p.looseMax.z())
    return;
  const btVector3 margin(kLooseMargin, kLooseMargin, kLooseMargin);
  p.looseMin = lo - margin;
  p.looseMax = hi + margin;
  p.looseValid = true;
  w.queryBroadphase.setAabb(handle, p.looseMin, p.looseMax, w.query.getDispatcher());
}

void MarkObstacleStale(PhysicsWorld& w, ColliderProxy& p) {
  if (!p.obstacle || p.obstacleStale) return;
  p.obstacleStale = true;
  w.staleObstacles.push_back(&p);
}

void RefreshObstacles(PhysicsWorld& w) {
  for (ColliderProxy* p : w.staleObstacles) {
    p->obstacleStale = false;
    if (!p->obstacle) continue;
    p->obstacle->setWorldTransform(p->object.getWorldTransform());
    w.dynamics.updateSingleAabb(p->obstacle.get());
  }
  w.staleObstacles.clear();
}

void UpdateObstacle(PhysicsWorld& w, ColliderProxy& p) {
  bool wants = !p.trigger && !p.body;
  if (p.obstacle && (!wants || p.obstacle->getCollisionShape() != p.btShape.get())) {
    w.dynamics.removeCollisionObject(p.obstacle.get());
    p.obstacle.reset();
  }
  if (wants && !p.obstacle) {
    p.obstacle = std::make_unique<btCollisionObject>();
    p.obstacle->setCollisionShape(p.btShape.get());
    p.obstacle->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    p.obstacle->setUserPointer(static_cast<detail::Entry*>(&p));
    p.obstacle->setWorldTransform(p.object.getWorldTransform());
    w.dynamics.addCollisionObject(p.obstacle.get(), detail::LayerBit(p.layer), -1);
  }
}

// Takes a collider off its rigid body at once, so the body never holds a shape about to be freed.
void DetachFromBody(ColliderProxy& p) {
  if (!p.body) return;
  if (p.body->compound) p.body->compound->removeChildShape(p.btShape.get());
  auto& v = p.body->attached;
  v.erase(std::remove(v.begin(), v.end(), &p), v.end());
  p.body->dirty = true;
  p.body = nullptr;
}

// A solid collider rides on the rigid body of its object, if there is one.
void AttachToBody(PhysicsWorld& w, ColliderProxy& p) {
  if (p.body || p.trigger || p.controller || p.shape == ColliderShape::Mesh) return;
  for (BodyProxy* b : w.bodies)
    if (b->go == p.go) {
      p.body = b;
      b->attached.push_back(&p);
      b->dirty = true;
      return;
    }
}

void Readd(PhysicsWorld& w, ColliderProxy& p) {
  w.query.removeCollisionObject(&p.object);
  if (p.obstacle) {
    w.dynamics.removeCollisionObject(p.obstacle.get());
    p.obstacle.reset();
  }
  AddToQuery(w, p);
  UpdateObstacle(w, p);
}

}  // namespace

void Physics::Register(Collider* c) {
  if (c->proxy_) return;
  auto* p = new ColliderProxy();
  p->kind = detail::EntryKind::Collider;
  p->collider = c;
  p->go = c->gameObject;
  p->transform = c->transform;
  p->serial = w_->nextSerial++;
  p->controller = dynamic_cast<CharacterController*>(c) != nullptr;
  p->shape = c->Shape();
  p->layer = p->go->layer;
  p->trigger = c->isTrigger && !p->controller;
  p->center = c->center;
  p->version = p->transform->Version();
  p->key = detail::KeyOf(*p);
  detail::BuildShape(*p);
  p->object.setUserPointer(static_cast<detail::Entry*>(p));
  p->object.forceActivationState(ISLAND_SLEEPING);
  c->proxy_ = p;
  p->slot = static_cast<std::uint32_t>(w_->colliders.size());
  w_->colliders.push_back(p);
  if (p->trigger) ++w_->triggers;
  // A rigid body on the object carries the collider.
  if (auto* rb = p->go->GetComponent<Rigidbody>(); rb && rb->proxy_ && !p->trigger && !p->controller &&
                                                 p->shape != ColliderShape::Mesh) {
    p->body = rb->proxy_;
    rb->proxy_->attached.push_back(p);
    rb->proxy_->dirty = true;
  }
  AddToQuery(*w_, *p);
  UpdateObstacle(*w_, *p);
  w_->fresh.push_back(p);
}

void Physics::Unregister(Collider* c) {
  ColliderProxy* p = c->proxy_;
  if (!p) return;
  w_->query.removeCollisionObject(&p->object);
  if (p->obstacle) w_->dynamics.removeCollisionObject(p->obstacle.get());
  if (p->obstacleStale)
    w_->staleObstacles.erase(std::remove(w_->staleObstacles.begin(), w_->staleObstacles.end(), p),
                             w_->staleObstacles.end());
  DetachFromBody(*p);
  if (p->trigger) --w_->triggers;
  ++w_->removals;
  w_->colliders.erase(w_->colliders.begin() + p->slot);
  for (std::size_t i = p->slot; i < w_->colliders.size(); ++i) w_->colliders[i]->slot = static_cast<std::uint32_t>(i);
  w_->fresh.erase(std::remove(w_->fresh.begin(), w_->fresh.end(), p), w_->fresh.end());

  // Its contacts end now; exits are delivered once the books are straight.
  struct Exit {
    Collider* other;
    bool toOther, toSelf;
  };
  std::vector<Exit> exits;
  auto& cs = w_->contacts;
  for (auto it = cs.begin(); it != cs.end();) {
    if (it->a == p || it->b == p) {
      bool selfIsA = it->a == p;
      ColliderProxy* o = selfIsA ? it->b : it->a;
      exits.push_back({o->collider, selfIsA ? it->enteredB : it->enteredA,
                       selfIsA ? it->enteredA : it->enteredB});
      it = cs.erase(it);
    } else {
      ++it;
    }
  }
  c->proxy_ = nullptr;
  delete p;

  // No collider is freed while hooks run (removals wait for the end of the frame), so every exit
  // owed is delivered even if a handler switches the other collider off meanwhile.
  auto always = [] { return true; };
  for (const Exit& e : exits) {
    if (e.toOther) Deliver(Hook::OnTriggerExit, *e.other, *c, always);
    if (e.toSelf) Deliver(Hook::OnTriggerExit, *c, *e.other, always);
  }
}

// ------------------------------------------------------------------ bodies and joints

namespace {

void RemoveJointsOf(PhysicsWorld& w, BodyProxy* b) {
  for (JointProxy* j : w.joints) {
    if (j->constraint && (j->a == b || j->b == b)) {
      w.dynamics.removeConstraint(j->constraint.get());
      j->constraint.reset();
    }
    if (j->a == b || j->b == b) j->dirty = true;
  }
}

void RebuildBody(PhysicsWorld& w, BodyProxy& b) {
  RemoveJointsOf(w, &b);
  if (b.inWorld) {
    w.dynamics.removeRigidBody(b.body.get());
    b.inWorld = false;
  }
  Rigidbody* rb = b.rb;
  b.kinematic = rb->isKinematic;
  b.mass = std::max(rb->mass, 1e-4f);
  b.layer = b.go->layer;
  b.depth = detail::DepthOf(b.transform);
  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.attached.size()));
  Vector3 scale = b.transform->LossyScale();
  std::sort(b.attached.begin(), b.attached.end(),
            [](const ColliderProxy* x, const ColliderProxy* y) { return x->serial < y->serial; });
  for (ColliderProxy* p : b.attached) {
    btTransform local;
    local.setIdentity();
    local.setOrigin(detail::Bt(Vector3::Scale(p->center, scale)));
    compound->addChildShape(local, p->btShape.get());
  }
  btVector3 inertia(0, 0, 0);
  if (!b.kinematic) {
    if (compound->getNumChildShapes() > 0) compound->calculateLocalInertia(b.mass, inertia);
    else inertia = btVector3(1, 1, 1) * (0.1f * b.mass);
  }
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0.0f : b.mass, nullptr, compound.get(), inertia);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(static_cast<detail::Entry*>(&b));
  } else {
    b.body->setCollisionShape(compound.get());
    b.body->setMassProps(b.kinematic ? 0.0f : b.mass, inertia);
    b.body->updateInertiaTensor();
  }
  b.compound = std::move(compound);
  int flags = b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b.body->setCollisionFlags(flags);
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.body->forceActivationState(DISABLE_DEACTIVATION);
  btTransform pose(detail::Bt(b.transform->Rotation()), detail::Bt(b.transform->Position()));
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.body->setLinearVelocity(b.kinematic ? btVector3(0, 0, 0) : detail::Bt(rb->velocity));
  b.body->setAngularVelocity(b.kinematic ? btVector3(0, 0, 0) : detail::Bt(rb->angularVelocity));
  b.version = b.transform->Version();
  b.dirty = false;
  // A kinematic body without a solid shape touches nothing: the animated limbs of every living
  // zombie are such bodies, and keeping them out of the world saves their per-step upkeep.
  if (b.kinematic && b.compound->getNumChildShapes() == 0) return;
  w.dynamics.addRigidBody(b.body.get(), detail::LayerBit(b.layer), -1);
  b.inWorld = true;
}

void BuildJoint(PhysicsWorld& w, JointProxy& j, BodyProxy* a, BodyProxy* b) {
  CharacterJoint* cj = j.joint;
  if (j.constraint && (j.a != a || j.b != b || j.dirty)) {
    w.dynamics.removeConstraint(j.constraint.get());
    j.constraint.reset();
  }
  j.a = a;
  j.b = b;
  if (j.constraint || !a || !b || a == b || !a->inWorld || !b->inWorld) return;
  Vector3 axis = cj->axis.normalized();
  if (axis.sqrMagnitude() == 0.0f) axis = Vector3::right();
  Quaternion frameRot = Quaternion::FromToRotation(Vector3::right(), axis);
  btTransform frameA(detail::Bt(frameRot), detail::Bt(Vector3::Scale(cj->anchor, a->transform->LossyScale())));
  btTransform frameB = b->body->getWorldTransform().inverse() * a->body->getWorldTransform() * frameA;
  j.constraint = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, frameA, frameB);
  float swing = cj->swingLimit * Mathf::Deg2Rad, twist = cj->twistLimit * Mathf::Deg2Rad;
  j.constraint->setLimit(swing, swing, twist);
  w.dynamics.addConstraint(j.constraint.get(), true);
  j.dirty = false;
}

}  // namespace

void Physics::Register(Rigidbody* rb) {
  if (rb->proxy_) return;
  auto* b = new BodyProxy();
  b->kind = detail::EntryKind::Body;
  b->rb = rb;
  b->go = rb->gameObject;
  b->transform = rb->transform;
  b->serial = w_->nextSerial++;
  rb->proxy_ = b;
  w_->bodies.push_back(b);
  for (ColliderProxy* p : w_->colliders) {
    if (p->go != b->go || p->trigger || p->controller || p->shape == ColliderShape::Mesh || p->body) continue;
    p->body = b;
    b->attached.push_back(p);
    UpdateObstacle(*w_, *p);
  }
  RebuildBody(*w_, *b);
  for (JointProxy* j : w_->joints) j->dirty = true;
}

void Physics::Unregister(Rigidbody* rb) {
  BodyProxy* b = rb->proxy_;
  if (!b) return;
  RemoveJointsOf(*w_, b);
  for (JointProxy* j : w_->joints) {
    if (j->a == b) j->a = nullptr;
    if (j->b == b) j->b = nullptr;
  }
  if (b->inWorld) w_->dynamics.removeRigidBody(b->body.get());
  for (ColliderProxy* p : b->attached) {
    p->body = nullptr;
    UpdateObstacle(*w_, *p);
  }
  w_->bodies.erase(std::remove(w_->bodies.begin(), w_->bodies.end(), b), w_->bodies.end());
  rb->proxy_ = nullptr;
  delete b;
}

void Physics::Register(CharacterJoint* j) {
  if (j->proxy_) return;
  auto* p = new JointProxy();
  p->joint = j;
  j->proxy_ = p;
  w_->joints.push_back(p);
}

void Physics::Unregister(CharacterJoint* j) {
  JointProxy* p = j->proxy_;
  if (!p) return;
  if (p->constraint) w_->dynamics.removeConstraint(p->constraint.get());
  w_->joints.erase(std::remove(w_->joints.begin(), w_->joints.end(), p), w_->joints.end());
  j->proxy_ = nullptr;
  delete p;
}

// ------------------------------------------------------------------ the step

namespace {

// Brings one collider up to date with its component and transform.
void SyncCollider(PhysicsWorld& w, ColliderProxy* p) {
  {
    Collider* c = p->collider;
    p->listensStay = p->go->AnyOverrides(Hook::OnTriggerStay);
    bool readd = false;
    if (p->go->layer != p->layer) {
      p->layer = p->go->layer;
      readd = true;
      if (p->body) p->body->dirty = true;
    }
    bool trig = c->isTrigger && !p->controller;
    if (trig != p->trigger) {
      w.triggers += trig ? 1 : -1;
      DetachFromBody(*p);
      p->trigger = trig;
      AttachToBody(w, *p);
      readd = true;
    }
    bool moved = p->transform->Version() != p->version;
    detail::ShapeKey key = detail::KeyOf(*p, moved);
    if (!(key == p->key)) {
      p->key = key;
      if (p->body) {
        if (p->body->compound) p->body->compound->removeChildShape(p->btShape.get());
        p->body->dirty = true;
      }
      detail::BuildShape(*p);
      readd = true;
    }
    if (c->center.x != p->center.x || c->center.y != p->center.y || c->center.z != p->center.z) {
      p->center = c->center;
      moved = true;
      if (p->body) p->body->dirty = true;
    }
    if (readd) {
      Readd(w, *p);
      p->version = p->transform->Version();
      return;
    }
    if (moved) {
      p->version = p->transform->Version();
      PlaceInQuery(w, *p, detail::PoseOf(*p));
      MarkObstacleStale(w, *p);
    }
  }
}

// Queries see colliders added since the last step with the values set right after adding them.
void SyncFresh(PhysicsWorld& w) {
  if (w.fresh.empty()) return;
  std::vector<ColliderProxy*> fresh;
  fresh.swap(w.fresh);
  for (ColliderProxy* p : fresh) SyncCollider(w, p);
}

}  // namespace

void Physics::SyncTransforms() {
  PhysicsWorld& w = *w_;
  if (w.matrixDirty) {
    w.matrixDirty = false;
    for (ColliderProxy* p : w.colliders) Readd(w, *p);
    for (BodyProxy* b : w.bodies) b->dirty = true;
  }
  w.fresh.clear();
  for (ColliderProxy* p : w.colliders) SyncCollider(w, p);
  for (BodyProxy* b : w.bodies) {
    if (b->kinematic && b->inWorld && !b->dirty && b->transform->Version() != b->version) {
      b->version = b->transform->Version();
      btTransform pose(detail::Bt(b->transform->Rotation()), detail::Bt(b->transform->Position()));
      b->body->setWorldTransform(pose);
      b->body->setInterpolationWorldTransform(pose);
      w.dynamics.updateSingleAabb(b->body.get());
    }
  }
}

namespace {

// ---- exact overlap of two collider shapes, for trigger pairs (cheaper than contact generation) ----

struct Solid {
  int type;  // Bullet shape type
  btTransform t;
  btVector3 half;     // box
  btVector3 a, b;     // capsule segment (a == b for a sphere)
  float r = 0.0f;     // sphere / capsule radius
};

bool Describe(const ColliderProxy& p, Solid& s) {
  const btCollisionShape* shape = p.btShape.get();
  s.type = shape->getShapeType();
  s.t = p.object.getWorldTransform();
  switch (s.type) {
    case SPHERE_SHAPE_PROXYTYPE:
      s.a = s.b = s.t.getOrigin();
      s.r = static_cast<const btSphereShape*>(shape)->getRadius();
      return true;
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* cap = static_cast<const btCapsuleShape*>(shape);
      btVector3 axis(0, 0, 0);
      axis[cap->getUpAxis()] = cap->getHalfHeight();
      s.a = s.t * (-axis);
      s.b = s.t * axis;
      s.r = cap->getRadius();
      s.type = SPHERE_SHAPE_PROXYTYPE;  // a swept sphere either way
      return true;
    }
    case BOX_SHAPE_PROXYTYPE:
      s.half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      return true;
    default:
      return false;
  }
}

// Closest points of two segments (c1 on p1..q1, c2 on p2..q2); returns their squared distance.
float SegmentSegmentClosest(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2,
                            btVector3& c1, btVector3& c2) {
  btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = d1.length2(), e = d2.length2(), f = d2.dot(r);
  float sParam = 0.0f, tParam = 0.0f;
  if (a <= 1e-12f && e <= 1e-12f) {
    c1 = p1;
    c2 = p2;
    return r.length2();
  }
  if (a <= 1e-12f) {
    tParam = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = d1.dot(r);
    if (e <= 1e-12f) {
      sParam = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = d1.dot(d2), denom = a * e - b * b;
      sParam = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      tParam = (b * sParam + f) / e;
      if (tParam < 0.0f) {
        tParam = 0.0f;
        sParam = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (tParam > 1.0f) {
        tParam = 1.0f;
        sParam = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  c1 = p1 + d1 * sParam;
  c2 = p2 + d2 * tParam;
  return (c1 - c2).length2();
}

float SegmentSegmentDistanceSq(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
  btVector3 c1, c2;
  return SegmentSegmentClosest(p1, q1, p2, q2, c1, c2);
}

float PointBoxDistanceSq(const btVector3& local, const btVector3& h) {
  btVector3 q(std::clamp(local.x(), -h.x(), h.x()), std::clamp(local.y(), -h.y(), h.y()),
              std::clamp(local.z(), -h.z(), h.z()));
  return (local - q).length2();
}

// Whether a segment comes within sqrt(r2) of a box. Only the part of the segment inside the box
// grown by r on every side can come that close, and a segment through the box itself is at
// distance 0; in between the distance along the segment is convex, so a golden-section search
// finds its least value, stopping as soon as the answer is known.
bool SegmentBoxWithin(const btVector3& a, const btVector3& b, const btTransform& t, const btVector3& h, float r2) {
  btVector3 la = t.invXform(a), lb = t.invXform(b);
  const btVector3 d = lb - la;
  const float r = std::sqrt(r2);
  float grownIn = 0.0f, grownOut = 1.0f;  // the segment's part inside the grown box
  float boxIn = 0.0f, boxOut = 1.0f;      // and inside the box itself
  for (int k = 0; k < 3; ++k) {
    const float grown = h[k] + r;
    if (std::fabs(d[k]) < 1e-12f) {
      if (std::fabs(la[k]) > grown) return false;
      if (std::fabs(la[k]) > h[k]) boxIn = 2.0f;  // never inside the box
      continue;
    }
    const float inv = 1.0f / d[k];
    float u0 = (-grown - la[k]) * inv, u1 = (grown - la[k]) * inv;
    if (u0 > u1) std::swap(u0, u1);
    grownIn = std::max(grownIn, u0);
    grownOut = std::min(grownOut, u1);
    if (grownIn > grownOut) return false;
    float v0 = (-h[k] - la[k]) * inv, v1 = (h[k] - la[k]) * inv;
    if (v0 > v1) std::swap(v0, v1);
    boxIn = std::max(boxIn, v0);
    boxOut = std::min(boxOut, v1);
  }
  if (boxIn <= boxOut) return true;
  auto at = [&](float u) { return PointBoxDistanceSq(la + d * u, h); };
  float f0 = at(grownIn);
  if (f0 <= r2) return true;
  float f3 = at(grownOut);
  if (f3 <= r2) return true;
  if ((grownOut - grownIn) * (grownOut - grownIn) * d.length2() < 1e-12f) return false;
  float lo = grownIn, hi = grownOut;
  const float g = 0.618034f;
  float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo), f1 = at(x1), f2 = at(x2);
  for (int i = 0; i < 24; ++i) {
    if (f1 <= r2 || f2 <= r2) return true;
    if (f1 < f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - g * (hi - lo);
      f1 = at(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + g * (hi - lo);
      f2 = at(x2);
    }
  }
  return std::min(f1, f2) <= r2;
}

// Separating-axis test of two oriented boxes.
bool BoxesOverlap(const Solid& p, const Solid& q) {
  const btMatrix3x3& A = p.t.getBasis();
  const btMatrix3x3& B = q.t.getBasis();
  btVector3 ax[3] = {A.getColumn(0), A.getColumn(1), A.getColumn(2)};
  btVector3 bx[3] = {B.getColumn(0), B.getColumn(1), B.getColumn(2)};
  btVector3 d = q.t.getOrigin() - p.t.getOrigin();
  auto separated = [&](const btVector3& axis) {
    if (axis.length2() < 1e-10f) return false;
    float ra = 0.0f, rb = 0.0f;
    for (int i = 0; i < 3; ++i) {
      ra += p.half[i] * std::fabs(ax[i].dot(axis));
      rb += q.half[i] * std::fabs(bx[i].dot(axis));
    }
    return std::fabs(d.dot(axis)) > ra + rb;
  };
  for (int i = 0; i < 3; ++i)
    if (separated(ax[i]) || separated(bx[i])) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (separated(ax[i].cross(bx[j]))) return false;
  return true;
}

struct PairContact final : btCollisionWorld::ContactResultCallback {
  bool hit = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= 0.0f) hit = true;
    return 0;
  }
};

// Orders contacts by (lo, hi) without a comparison sort: the collider list is in serial order,
// so counting the contacts by their lower collider's place sorts them by lo; each collider has
// only a few partners, which a final insertion pass puts in order.
void SortContacts(std::vector<Contact>& v, std::size_t colliders, std::vector<std::uint32_t>& counts,
                  std::vector<Contact>& out) {
  counts.assign(colliders + 1, 0);
  for (const Contact& c : v) ++counts[c.a->slot + 1];
  for (std::size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
  out.resize(v.size());
  for (const Contact& c : v) out[counts[c.a->slot]++] = c;
  for (std::size_t i = 1; i < out.size(); ++i) {
    Contact c = out[i];
    std::size_t k = i;
    for (; k > 0 && out[k - 1].lo == c.lo && out[k - 1].hi > c.hi; --k) out[k] = out[k - 1];
    out[k] = c;
  }
  v.swap(out);
}

bool ShapesOverlap(btCollisionWorld& world, ColliderProxy& x, ColliderProxy& y) {
  Solid a, b;
  if (Describe(x, a) && Describe(y, b)) {
    bool aRound = a.type == SPHERE_SHAPE_PROXYTYPE, bRound = b.type == SPHERE_SHAPE_PROXYTYPE;
    if (aRound && bRound) {
      float rr = a.r + b.r;
      return SegmentSegmentDistanceSq(a.a, a.b, b.a, b.b) <= rr * rr;
    }
    if (aRound) return SegmentBoxWithin(a.a, a.b, b.t, b.half, a.r * a.r);
    if (bRound) return SegmentBoxWithin(b.a, b.b, a.t, a.half, b.r * b.r);
    return BoxesOverlap(a, b);
  }
  PairContact cb;
  world.contactPairTest(&x.object, &y.object, cb);
  return cb.hit;
}

}  // namespace

void Physics::FixedStep(float dt) {
  PhysicsWorld& w = *w_;
  auto ProxyAlive = [](const Collider* x, std::uint64_t serial) { return x->proxy_ && x->proxy_->serial == serial; };
  SyncTransforms();

  bool simulated = false;
  if (!w.bodies.empty()) {
    for (BodyProxy* b : w.bodies) {
      Rigidbody* rb = b->rb;
      // A kinematic body outside the world (a living zombie's limb) waits only for isKinematic;
      // its mass and layer are read when it is rebuilt.
      if (rb->isKinematic != b->kinematic ||
          ((b->inWorld || !b->kinematic) && (std::max(rb->mass, 1e-4f) != b->mass || b->go->layer != b->layer)))
        b->dirty = true;
      if (b->dirty) {
        RebuildBody(w, *b);
        for (JointProxy* j : w.joints) j->dirty = j->dirty || j->a == b || j->b == b;
      }
      if (b->kinematic || !b->inWorld) continue;
      simulated = true;
      btRigidBody* body = b->body.get();
      if (b->transform->Version() != b->version) {
        // Game code moved the object: the body jumps there.
        btTransform pose(detail::Bt(b->transform->Rotation()), detail::Bt(b->transform->Position()));
        body->setWorldTransform(pose);
        body->setInterpolationWorldTransform(pose);
        b->version = b->transform->Version();
      }
      body->setLinearVelocity(detail::Bt(rb->velocity));
      body->setAngularVelocity(detail::Bt(rb->angularVelocity));
      body->setGravity(rb->useGravity ? detail::Bt(gravity) : btVector3(0, 0, 0));
      // Bullet damps by (1 - d) per second; drag is an exponential rate.
      body->setDamping(1.0f - std::exp(-std::max(rb->drag, 0.0f)), 1.0f - std::exp(-std::max(rb->angularDrag, 0.0f)));
      Vector3 force = rb->pendingForce_;
      if (force.sqrMagnitude() > 0.0f) body->applyCentralForce(detail::Bt(force));
      if (rb->pendingImpulse_.sqrMagnitude() > 0.0f) body->applyCentralImpulse(detail::Bt(rb->pendingImpulse_));
      if (rb->pendingTorque_.sqrMagnitude() > 0.0f) body->applyTorque(detail::Bt(rb->pendingTorque_));
      rb->pendingForce_ = rb->pendingImpulse_ = rb->pendingTorque_ = Vector3{};
    }
    // Joints act only in the dynamics step, which runs only while something is simulated.
    if (simulated) {
      for (JointProxy* j : w.joints) {
        Rigidbody* own = j->own.get();
        if (!own) {
          own = j->joint->gameObject->GetComponent<Rigidbody>();
          j->own = own;
        }
        Rigidbody* other = j->joint->connectedBody.get();
        BuildJoint(w, *j, own ? own->proxy_ : nullptr, other ? other->proxy_ : nullptr);
      }
    }
  }
  // Only simulated bodies move in the dynamics world; without any, its step would change nothing.
  if (simulated) {
    RefreshObstacles(w);
    w.dynamics.stepSimulation(dt, 0, dt);

    // Parents first, so a child limb's world pose is not shifted by its parent's write.
    std::vector<BodyProxy*> moving;
    for (BodyProxy* b : w.bodies)
      if (!b->kinematic && b->inWorld) moving.push_back(b);
    std::sort(moving.begin(), moving.end(), [](const BodyProxy* x, const BodyProxy* y) {
      return x->depth != y->depth ? x->depth < y->depth : x->serial < y->serial;
    });
    for (BodyProxy* b : moving) {
      const btTransform& t = b->body->getWorldTransform();
      b->transform->SetPositionAndRotation(detail::Pv(t.getOrigin()), detail::Pq(t.getRotation()));
      b->rb->velocity = detail::Pv(b->body->getLinearVelocity());
      b->rb->angularVelocity = detail::Pv(b->body->getAngularVelocity());
    }
    for (BodyProxy* b : moving) b->version = b->transform->Version();
    SyncTransforms();
  }

  // Trigger bookkeeping.
  std::vector<Contact> now;
  if (w.triggers > 0) {
    // Broadphase pairs only; whether the shapes really meet is decided here, exactly.
    w.query.computeOverlappingPairs();
    btBroadphasePairArray& pairs = w.query.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      auto* a = static_cast<ColliderProxy*>(static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject)->getUserPointer());
      auto* b = static_cast<ColliderProxy*>(static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject)->getUserPointer());
      if (!a || !b || (a->placed != w.stamp && b->placed != w.stamp)) continue;
      if (!TestAabbAgainstAabb2(a->tightMin, a->tightMax, b->tightMin, b->tightMax) || !ShapesOverlap(w.query, *a, *b))
        continue;
      if (a->serial > b->serial) std::swap(a, b);
      now.push_back({a->serial, b->serial, a, b});
    }
    // Two colliders that both stayed put touch exactly as they did.
    for (const Contact& c : w.contacts)
      if (c.a->placed != w.stamp && c.b->placed != w.stamp) now.push_back({c.lo, c.hi, c.a, c.b});
    SortContacts(now, w.colliders.size(), w.sortCounts, w.sortScratch);
    now.erase(std::unique(now.begin(), now.end(),
                          [](const Contact& x, const Contact& y) { return x.lo == y.lo && x.hi == y.hi; }),
              now.end());
  }

  ++w.stamp;

  struct Event {
    Hook hook;
    Collider* a;
    std::uint64_t sa;
    Collider* b;
    std::uint64_t sb;
    bool toA, toB;
  };
  std::vector<Event> events;
  events.reserve(now.size() + w.contacts.size());
  std::vector<Contact> merged;
  merged.reserve(now.size());
  auto less = [](const Contact& x, const Contact& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; };
  std::size_t i = 0, k = 0;
  auto& old = w.contacts;
  while (i < old.size() || k < now.size()) {
    if (k >= now.size() || (i < old.size() && less(old[i], now[k]))) {
      const Contact& c = old[i++];
      events.push_back({Hook::OnTriggerExit, c.a->collider, c.lo, c.b->collider, c.hi, c.enteredA, c.enteredB});
    } else if (i >= old.size() || less(now[k], old[i])) {
      const Contact& c = now[k++];
      merged.push_back(c);
      events.push_back({Hook::OnTriggerEnter, c.a->collider, c.lo, c.b->collider, c.hi, true, true});
    } else {
      const Contact& c = old[i++];
      ++k;
      merged.push_back(c);
      // Most pairs stay touching step after step; a stay nobody on either side listens to is dropped.
      if (c.a->listensStay || c.b->listensStay)
        events.push_back({Hook::OnTriggerStay, c.a->collider, c.lo, c.b->collider, c.hi, c.enteredA, c.enteredB});
    }
  }
  old = std::move(merged);

  auto findContact = [&](std::uint64_t lo, std::uint64_t hi) -> Contact* {
    auto it = std::lower_bound(old.begin(), old.end(), Contact{lo, hi, nullptr, nullptr}, less);
    return it != old.end() && it->lo == lo && it->hi == hi ? &*it : nullptr;
  };
  const std::uint64_t removalsBefore = w.removals;
  for (const Event& e : events) {
    if (e.hook == Hook::OnTriggerExit) {
      // A parted pair is no longer on the books, so a collider switched off by an earlier handler
      // of this step still owes this exit. Nothing is freed during the step.
      auto always = [] { return true; };
      if (e.toA) Deliver(e.hook, *e.a, *e.b, always);
      if (e.toB) Deliver(e.hook, *e.b, *e.a, always);
      continue;
    }
    // A contact leaves the books only with a collider unregistered by an earlier handler.
    auto alive = [&] {
      return ProxyAlive(e.a, e.sa) && ProxyAlive(e.b, e.sb) && (w.removals == removalsBefore || findContact(e.sa, e.sb));
    };
    if (e.hook == Hook::OnTriggerEnter) {
      for (int side = 0; side < 2; ++side) {
        Contact* c = alive() ? findContact(e.sa, e.sb) : nullptr;
        if (!c) break;
        (side == 0 ? c->enteredA : c->enteredB) = true;
        if (side == 0) Deliver(e.hook, *e.a, *e.b, alive);
        else Deliver(e.hook, *e.b, *e.a, alive);
      }
    } else {
      if (e.toA && alive()) Deliver(e.hook, *e.a, *e.b, alive);
      if (e.toB && alive()) Deliver(e.hook, *e.b, *e.a, alive);
    }
  }
}

// ------------------------------------------------------------------ queries

namespace {

// Length of the ray inside the world's bounds, so an unlimited ray stays precise.
float ClampRayLength(const btBroadphaseInterface& bp, Vector3 o, Vector3 d, float maxDistance) {
  btVector3 lo, hi;
  bp.getBroadphaseAabb(lo, hi);
  float tFar = 0.0f;
  bool any = false;
  // Distance to leave the box from o along d (or 0 when it never enters).
  float t0 = 0.0f, t1 = Mathf::Infinity;
  for (int a = 0; a < 3; ++a) {
    float oa = o[a], da = d[a];
    float l = lo[a] - 1.0f, h = hi[a] + 1.0f;
    if (std::fabs(da) < 1e-12f) {
      if (oa < l || oa > h) return 0.0f;
      continue;
    }
    float ta = (l - oa) / da, tb = (h - oa) / da;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    any = true;
  }
  if (!any) return std::min(maxDistance, 1e4f);
  if (t1 < t0) return 0.0f;
  tFar = t1;
  return std::min(maxDistance, tFar);
}

struct QueryRay {
  Vector3 dir;
  float length = 0.0f;
};

bool PrepareRay(const btCollisionWorld& world, Vector3 origin, Vector3 direction, float maxDistance, QueryRay& r) {
  if (!(maxDistance > 0.0f)) return false;
  r.dir = direction.normalized();
  if (r.dir.sqrMagnitude() == 0.0f) return false;
  r.length = ClampRayLength(*world.getBroadphase(), origin, r.dir, maxDistance);
  return r.length > 0.0f;
}

// Layer mask and the trigger switch, shared by the ray queries.
struct FilteredRay : btCollisionWorld::RayResultCallback {
  bool triggers = true;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!(proxy->m_collisionFilterGroup & m_collisionFilterMask)) return false;
    if (!triggers && (static_cast<const btCollisionObject*>(proxy->m_clientObject)->getCollisionFlags() &
                      btCollisionObject::CF_NO_CONTACT_RESPONSE))
      return false;
    return true;
  }
};

struct ClosestRay final : FilteredRay {
  btVector3 normal;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // A hit at the very origin means the ray starts inside (or on) that collider.
    if (r.m_hitFraction <= 0.0f) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

struct AllRay final : FilteredRay {
  struct Hit {
    const btCollisionObject* object;
    float fraction;
    btVector3 normal;
  };
  std::vector<Hit> hits;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    if (r.m_hitFraction <= 0.0f) return m_closestHitFraction;
    m_collisionObject = r.m_collisionObject;
    hits.push_back({r.m_collisionObject, r.m_hitFraction,
                    normalInWorldSpace ? r.m_hitNormalLocal
                                       : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal});
    return m_closestHitFraction;
  }
};

// Exact ray tests for the primitive shapes. Bullet answers every shape with a general convex cast,
// which is far slower than these closed forms; meshes and anything else still go to Bullet.
// Each returns the distance along the unit direction to the entry point (or -1), and the normal.
float RayBox(const Solid& s, const btVector3& o, const btVector3& d, float maxT, btVector3& normal) {
  btVector3 lo = s.t.invXform(o);
  btVector3 ld = s.t.getBasis().transpose() * d;
  float tEnter = -1e30f, tExit = 1e30f;
  int axis = -1;
  float sign = 1.0f;
  for (int a = 0; a < 3; ++a) {
    float h = s.half[a];
    if (std::fabs(ld[a]) < 1e-12f) {
      if (lo[a] < -h || lo[a] > h) return -1.0f;
      continue;
    }
    float inv = 1.0f / ld[a];
    float t0 = (-h - lo[a]) * inv, t1 = (h - lo[a]) * inv;
    float sg = -1.0f;
    if (t0 > t1) {
      std::swap(t0, t1);
      sg = 1.0f;
    }
    if (t0 > tEnter) {
      tEnter = t0;
      axis = a;
      sign = sg;
    }
    tExit = std::min(tExit, t1);
    if (tEnter > tExit) return -1.0f;
  }
  // Starting inside (or on) the box is no hit, as with every other shape.
  if (axis < 0 || tEnter <= 0.0f || tEnter > maxT) return -1.0f;
  btVector3 n(0, 0, 0);
  n[axis] = sign;
  normal = s.t.getBasis() * n;
  return tEnter;
}

float RaySphere(const btVector3& c, float r, const btVector3& o, const btVector3& d) {
  btVector3 oc = o - c;
  float b = oc.dot(d), cc = oc.length2() - r * r;
  if (cc <= 0.0f) return -1.0f;  // inside
  float h = b * b - cc;
  if (h < 0.0f) return -1.0f;
  float t = -b - std::sqrt(h);
  return t > 0.0f ? t : -1.0f;
}

// A capsule is the swept sphere of radius r along a..b (a sphere when a == b).
float RayCapsule(const Solid& s, const btVector3& o, const btVector3& d, float maxT, btVector3& normal) {
  const btVector3& pa = s.a;
  const btVector3& pb = s.b;
  const float r = s.r;
  btVector3 ba = pb - pa, oa = o - pa;
  float baba = ba.length2();
  auto closest = [&](const btVector3& p) {
    if (baba < 1e-12f) return pa;
    float k = std::clamp((p - pa).dot(ba) / baba, 0.0f, 1.0f);
    return pa + ba * k;
  };
  if ((o - closest(o)).length2() <= r * r) return -1.0f;  // inside
  float t = -1.0f;
  if (baba < 1e-12f) {
    t = RaySphere(pa, r, o, d);
  } else {
    float bard = ba.dot(d), baoa = ba.dot(oa), rdoa = d.dot(oa), oaoa = oa.length2();
    float a = baba - bard * bard;
    bool side = false;
    if (a > 1e-9f * baba) {
      float b = baba * rdoa - baoa * bard;
      float c = baba * oaoa - baoa * baoa - r * r * baba;
      float h = b * b - a * c;
      if (h >= 0.0f) {
        float ts = (-b - std::sqrt(h)) / a;
        float y = baoa + ts * bard;
        if (y > 0.0f && y < baba && ts > 0.0f) {
          t = ts;
          side = true;
        }
      }
    }
    if (!side) {
      float t1 = RaySphere(pa, r, o, d), t2 = RaySphere(pb, r, o, d);
      t = t1 < 0.0f ? t2 : (t2 < 0.0f ? t1 : std::min(t1, t2));
    }
  }
  if (t <= 0.0f || t > maxT) return -1.0f;
  btVector3 p = o + d * t;
  normal = (p - closest(p)).normalized();
  return t;
}

// When a capsule (a0..a1, radius ra) moving by delta first touches a resting one (b0..b1, rb;
// a sphere when its ends meet), in closed form. The moving segment touches the other when the
// point -delta * t enters the set of differences {a - b}, a parallelogram, grown by ra + rb: a
// slab over the parallelogram and a capsule on each of its edges. Like the convex cast, touching
// at the start stops only a move into the other shape. Returns the fraction of the move or -1,
// with the normal from the resting capsule to the moving one and the contact point on the former.
float CapsuleSweep(const btVector3& a0, const btVector3& a1, float ra, const btVector3& delta, const btVector3& b0,
                   const btVector3& b1, float rb, btVector3& normal, btVector3& point) {
  const float reach = ra + rb;
  btVector3 ca, cb;
  auto contact = [&](float t) {
    btVector3 n = ca - cb;
    if (n.length2() < 1e-12f) return -1.0f;
    n.normalize();
    normal = n;
    point = cb + n * rb;
    return t;
  };
  if (SegmentSegmentClosest(a0, a1, b0, b1, ca, cb) <= reach * reach) {
    if (-delta.dot(ca - cb) <= SIMD_EPSILON) return -1.0f;
    return contact(0.0f);
  }
  const float len = delta.length();
  if (len < 1e-7f) return -1.0f;
  const btVector3 dir = -delta / len;
  const btVector3 origin(0, 0, 0);
  const btVector3 e1 = a1 - a0, e2 = b1 - b0, m0 = a0 - b0;
  float best = -1.0f;
  auto consider = [&](float s) {
    if (s >= 0.0f && s <= len && (best < 0.0f || s < best)) best = s;
  };
  const btVector3 corner[4] = {m0, m0 + e1, m0 + e1 - e2, m0 - e2};
  for (int i = 0; i < 4; ++i) {
    Solid edge;
    edge.a = corner[i];
    edge.b = corner[(i + 1) % 4];
    edge.r = reach;
    btVector3 n;
    const float s = RayCapsule(edge, origin, dir, len, n);
    if (s > 0.0f) consider(s);
  }
  btVector3 face = e1.cross(e2);
  const float area2 = face.length2();
  if (area2 > 1e-10f) {
    face /= std::sqrt(area2);
    const float along = dir.dot(face);
    const float g11 = e1.dot(e1), g12 = -e1.dot(e2), g22 = e2.dot(e2), det = g11 * g22 - g12 * g12;
    if (std::fabs(along) > 1e-9f && det > 1e-12f) {
      for (float side : {reach, -reach}) {
        const float s = (side + m0.dot(face)) / along;
        if (s < 0.0f || s > len) continue;
        // Where the ray meets this face of the slab, back in the parallelogram: m0 + u e1 - v e2.
        const btVector3 x = dir * s - face * side - m0;
        const float r1 = x.dot(e1), r2 = -x.dot(e2);
        const float u = (r1 * g22 - r2 * g12) / det, v = (g11 * r2 - g12 * r1) / det;
        if (u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f) consider(s);
      }
    }
  }
  if (best < 0.0f) return -1.0f;
  const float t = best / len;
  const btVector3 moved = delta * t;
  SegmentSegmentClosest(a0 + moved, a1 + moved, b0, b1, ca, cb);
  return contact(t);
}

// The broadphase walk of a ray, answering box, sphere and capsule colliders in closed form.
struct FastRay final : btBroadphaseRayCallback {
  btCollisionWorld& world;
  btCollisionWorld::RayResultCallback& result;
  btVector3 from, to, dir;
  float length;
  btTransform fromT, toT;

  FastRay(btCollisionWorld& w, const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& r)
      : world(w), result(r), from(f), to(t) {
    btVector3 delta = to - from;
    length = delta.length();
    dir = length > 0.0f ? delta / length : btVector3(0, 0, 1);
    for (int a = 0; a < 3; ++a) {
      m_rayDirectionInverse[a] = dir[a] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[a];
      m_signs[a] = m_rayDirectionInverse[a] < 0.0f;
    }
    m_lambda_max = dir.dot(delta);
    fromT.setIdentity();
    fromT.setOrigin(from);
    toT.setIdentity();
    toT.setOrigin(to);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (result.m_closestHitFraction == 0.0f) return false;
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(obj->getBroadphaseHandle())) return true;
    auto* p = static_cast<const ColliderProxy*>(obj->getUserPointer());
    Solid s;
    if (!p || length <= 0.0f || !Describe(*p, s)) {
      world.rayTestSingle(fromT, toT, obj, obj->getCollisionShape(), obj->getWorldTransform(), result);
      return true;
    }
    btVector3 normal;
    float maxT = length * result.m_closestHitFraction;
    float t = s.type == BOX_SHAPE_PROXYTYPE ? RayBox(s, from, dir, maxT, normal) : RayCapsule(s, from, dir, maxT, normal);
    if (t > 0.0f) {
      btCollisionWorld::LocalRayResult hit(obj, nullptr, normal, t / length);
      result.addSingleResult(hit, true);
    }
    return true;
  }
};

void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result) {
  FastRay cb(world, from, to, result);
  world.getBroadphase()->rayTest(from, to, cb, btVector3(0, 0, 0), btVector3(0, 0, 0));
}

RaycastHit MakeHit(const btCollisionObject* o, Vector3 origin, const QueryRay& r, float fraction, const btVector3& n) {
  auto* p = static_cast<const ColliderProxy*>(o->getUserPointer());
  RaycastHit h;
  h.collider = p->collider;
  h.transform = p->transform;
  h.distance = fraction * r.length;
  h.point = origin + r.dir * h.distance;
  h.normal = detail::Pv(n.normalized());
  return h;
}

unsigned RayMask(unsigned layerMask) { return layerMask & ~Layers::Mask(Layers::IgnoreRaycast); }

}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, unsigned layerMask,
                      bool hitTriggers) {
  SyncFresh(*w_);
  QueryRay r;
  if (!PrepareRay(w_->query, origin, direction, maxDistance, r)) return false;
  ClosestRay cb;
  cb.m_collisionFilterMask = static_cast<int>(RayMask(layerMask));
  cb.triggers = hitTriggers;
  btVector3 from = detail::Bt(origin), to = detail::Bt(origin + r.dir * r.length);
  RayTest(w_->query, from, to, cb);
  if (!cb.m_collisionObject) return false;
  hit = MakeHit(cb.m_collisionObject, origin, r, cb.m_closestHitFraction, cb.normal);
  return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, unsigned layerMask, bool hitTriggers) {
  RaycastHit h;
  return Raycast(origin, direction, h, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, unsigned layerMask,
                                            bool hitTriggers) {
  SyncFresh(*w_);
  std::vector<RaycastHit> out;
  QueryRay r;
  if (!PrepareRay(w_->query, origin, direction, maxDistance, r)) return out;
  AllRay cb;
  cb.m_collisionFilterMask = static_cast<int>(RayMask(layerMask));
  cb.triggers = hitTriggers;
  RayTest(w_->query, detail::Bt(origin), detail::Bt(origin + r.dir * r.length), cb);
  // One hit per collider (a mesh reports every triangle crossed): keep the nearest.
  std::sort(cb.hits.begin(), cb.hits.end(), [](const AllRay::Hit& x, const AllRay::Hit& y) {
    if (x.object != y.object) return x.object < y.object;
    return x.fraction < y.fraction;
  });
  std::vector<AllRay::Hit> unique;
  for (const auto& h : cb.hits)
    if (unique.empty() || unique.back().object != h.object) unique.push_back(h);
  std::sort(unique.begin(), unique.end(), [](const AllRay::Hit& x, const AllRay::Hit& y) {
    if (x.fraction != y.fraction) return x.fraction < y.fraction;
    return static_cast<const ColliderProxy*>(x.object->getUserPointer())->serial <
           static_cast<const ColliderProxy*>(y.object->getUserPointer())->serial;
  });
  out.reserve(unique.size());
  for (const auto& h : unique) out.push_back(MakeHit(h.object, origin, r, h.fraction, h.normal));
  return out;
}

namespace {

struct AabbCollect final : btBroadphaseAabbCallback {
  unsigned mask;
  bool triggers;
  std::vector<ColliderProxy*> found;
  bool process(const btBroadphaseProxy* proxy) override {
    if (!(static_cast<unsigned>(proxy->m_collisionFilterGroup) & mask)) return true;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!triggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return true;
    found.push_back(static_cast<ColliderProxy*>(o->getUserPointer()));
    return true;
  }
};

float SegmentPointDistanceSq(const btVector3& a, const btVector3& b, const btVector3& p) {
  btVector3 ab = b - a;
  float len2 = ab.length2();
  float t = len2 > 0.0f ? std::clamp((p - a).dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
  return (a + ab * t - p).length2();
}

struct AnyContact final : btCollisionWorld::ContactResultCallback {
  bool hit = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= 0.0f) hit = true;
    return 0;
  }
};

// Exact sphere test against one collider's shape.
bool SphereTouches(btCollisionWorld& world, const ColliderProxy& p, const btVector3& c, float r) {
  const btTransform& t = p.object.getWorldTransform();
  const btCollisionShape* s = p.btShape.get();
  switch (s->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
      float rr = static_cast<const btSphereShape*>(s)->getRadius() + r;
      return (c - t.getOrigin()).length2() <= rr * rr;
    }
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
      btVector3 local = t.invXform(c);
      btVector3 q(std::clamp(local.x(), -h.x(), h.x()), std::clamp(local.y(), -h.y(), h.y()),
                  std::clamp(local.z(), -h.z(), h.z()));
      return (local - q).length2() <= r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* cap = static_cast<const btCapsuleShape*>(s);
      btVector3 axis(0, 0, 0);
      axis[cap->getUpAxis()] = cap->getHalfHeight();
      btVector3 a = t * (-axis), b = t * axis;
      float rr = cap->getRadius() + r;
      return SegmentPointDistanceSq(a, b, c) <= rr * rr;
    }
    default: {
      btSphereShape sphere(r);
      btCollisionObject probe;
      probe.setCollisionShape(&sphere);
      probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
      AnyContact cb;
      world.contactPairTest(&probe, const_cast<btCollisionObject*>(&p.object), cb);
      return cb.hit;
    }
  }
}

void SortBySerial(std::vector<ColliderProxy*>& v) {
  std::sort(v.begin(), v.end(), [](const ColliderProxy* a, const ColliderProxy* b) { return a->serial < b->serial; });
}

}  // namespace

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, unsigned layerMask, bool includeTriggers) {
  SyncFresh(*w_);
  std::vector<Collider*> out;
  AabbCollect cb;
  cb.mask = layerMask;
  cb.triggers = includeTriggers;
  btVector3 c = detail::Bt(center), e(radius, radius, radius);
  w_->query.getBroadphase()->aabbTest(c - e, c + e, cb);
  SortBySerial(cb.found);
  for (ColliderProxy* p : cb.found)
    if (SphereTouches(w_->query, *p, c, radius)) out.push_back(p->collider);
  return out;
}

bool Physics::CheckSphere(Vector3 center, float radius, unsigned layerMask, bool includeTriggers) {
  SyncFresh(*w_);
  AabbCollect cb;
  cb.mask = layerMask;
  cb.triggers = includeTriggers;
  btVector3 c = detail::Bt(center), e(radius, radius, radius);
  w_->query.getBroadphase()->aabbTest(c - e, c + e, cb);
  for (ColliderProxy* p : cb.found)
    if (SphereTouches(w_->query, *p, c, radius)) return true;
  return false;
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation,
                                           unsigned layerMask, bool includeTriggers) {
  SyncFresh(*w_);
  std::vector<Collider*> out;
  btVector3 h = detail::Bt(Vector3::Max(halfExtents, {1e-4f, 1e-4f, 1e-4f}));
  btBoxShape box(h);
  box.setMargin(0.0f);
  box.setImplicitShapeDimensions(h);
  btCollisionObject probe;
  probe.setCollisionShape(&box);
  btTransform pose(detail::Bt(rotation), detail::Bt(center));
  probe.setWorldTransform(pose);
  btVector3 lo, hi;
  box.getAabb(pose, lo, hi);
  AabbCollect cb;
  cb.mask = layerMask;
  cb.triggers = includeTriggers;
  w_->query.getBroadphase()->aabbTest(lo, hi, cb);
  SortBySerial(cb.found);
  for (ColliderProxy* p : cb.found) {
    AnyContact hit;
    w_->query.contactPairTest(&probe, &p->object, hit);
    if (hit.hit) out.push_back(p->collider);
  }
  return out;
}

// ------------------------------------------------------------------ layers and introspection

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= Layers::Count || b < 0 || b >= Layers::Count) return;
  if (ignore) {
    w_->collides[a] &= ~(1u << b);
    w_->collides[b] &= ~(1u << a);
  } else {
    w_->collides[a] |= 1u << b;
    w_->collides[b] |= 1u << a;
  }
  w_->matrixDirty = true;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) const { return !w_->Collides(a, b); }

std::vector<Collider*> Physics::Colliders() const {
  std::vector<Collider*> out;
  out.reserve(w_->colliders.size());
  for (ColliderProxy* p : w_->colliders) out.push_back(p->collider);
  return out;
}

std::size_t Physics::TriggerPairCount() const { return w_->contacts.size(); }

void* Physics::NativeQueryWorld() const { return &w_->query; }

// ------------------------------------------------------------------ character controller

namespace {

struct Mover {
  PhysicsWorld& w;
  ColliderProxy& self;
  // Where the capsule can be during the query at hand: the broadphase answers with loose boxes,
  // and shapes whose own box misses this need no exact test.
  btVector3 reachMin{0, 0, 0}, reachMax{0, 0, 0};
  void Reach(const btTransform& from, const btTransform& to, float slack) {
    btVector3 lo, hi;
    self.btShape->getAabb(from, reachMin, reachMax);
    self.btShape->getAabb(to, lo, hi);
    reachMin.setMin(lo);
    reachMax.setMax(hi);
    const btVector3 s(slack, slack, slack);
    reachMin -= s;
    reachMax += s;
  }
  bool Blocks(const btCollisionObject* o) const {
    if (o == &self.object) return false;
    if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    auto* p = static_cast<const ColliderProxy*>(o->getUserPointer());
    if (!p || !w.Collides(self.layer, p->layer)) return false;
    // Its own hierarchy (held weapons, limbs) never blocks the character.
    return !p->transform->IsChildOf(self.transform);
  }
  bool BlocksWithinReach(const btCollisionObject* o) const {
    auto* p = static_cast<const ColliderProxy*>(o->getUserPointer());
    return p && TestAabbAgainstAabb2(p->tightMin, p->tightMax, reachMin, reachMax) && Blocks(o);
  }
};

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
  const Mover* mover;
  btVector3 dir;
  btVector3 normal;
  btVector3 point;
  bool hit = false;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return mover->BlocksWithinReach(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Surfaces it already touches but moves away from (or along) do not stop it.
    if (n.dot(dir) >= -1e-4f) return m_closestHitFraction;
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      normal = n;
      point = r.m_hitPointLocal;  // world space for sweeps
      hit = true;
    }
    return r.m_hitFraction;
  }
};

struct ProbeRay final : btCollisionWorld::RayResultCallback {
  const Mover* mover;
  btVector3 normal;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return mover->Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
  const Mover* mover;
  btVector3 push{0, 0, 0};
  float deepest = 0.0f;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return mover->BlocksWithinReach(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    float d = cp.getDistance();
    if (d < deepest) {
      deepest = d;
      bool selfIsA = a->getCollisionObject() == &mover->self.object;
      btVector3 n = selfIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
      push = n * (-d);
    }
    return 0;
  }
};

}  // namespace

namespace {

struct ObjectCollect final : btBroadphaseAabbCallback {
  std::vector<btCollisionObject*>& found;
  explicit ObjectCollect(std::vector<btCollisionObject*>& out) : found(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    found.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

// Sweeps the character's upright capsule from one place to another. Round shapes (the zombies'
// capsules, spheres) are met in closed form; boxes and meshes through Bullet's convex cast.
void SweepCapsule(PhysicsWorld& w, const btCapsuleShape& capsule, const btTransform& from, const btTransform& to,
                  SweepCallback& cb) {
  btVector3 lo, hi, lo2, hi2;
  capsule.getAabb(from, lo, hi);
  capsule.getAabb(to, lo2, hi2);
  lo.setMin(lo2);
  hi.setMax(hi2);
  std::vector<btCollisionObject*>& found = w.sweepScratch;
  found.clear();
  ObjectCollect collect(found);
  w.queryBroadphase.aabbTest(lo, hi, collect);
  btVector3 axis(0, 0, 0);
  axis[capsule.getUpAxis()] = capsule.getHalfHeight();
  const btVector3 a0 = from * (-axis), a1 = from * axis;
  const btVector3 delta = to.getOrigin() - from.getOrigin();
  for (btCollisionObject* o : found) {
    if (cb.m_closestHitFraction == 0.0f) return;
    if (!cb.needsCollision(o->getBroadphaseHandle())) continue;
    auto* p = static_cast<const ColliderProxy*>(o->getUserPointer());
    Solid s;
    if (p && Describe(*p, s) && s.type == SPHERE_SHAPE_PROXYTYPE) {
      btVector3 n(0, 0, 0), at(0, 0, 0);
      const float f = CapsuleSweep(a0, a1, capsule.getRadius(), delta, s.a, s.b, s.r, n, at);
      if (f >= 0.0f && f < cb.m_closestHitFraction) {
        btCollisionWorld::LocalConvexResult r(o, nullptr, n, at, f);
        cb.addSingleResult(r, true);
      }
      continue;
    }
    btCollisionWorld::objectQuerySingle(&capsule, from, to, o, o->getCollisionShape(), o->getWorldTransform(), cb, 0.0f);
  }
}

}  // namespace

unsigned Physics::MoveController(CharacterController& cc, Vector3 motion) {
  ColliderProxy* p = cc.proxy_;
  if (!p) return CollisionNone;
  PhysicsWorld& w = *w_;
  // Bring the capsule's own shape and pose up to date before sweeping it.
  detail::ShapeKey key = detail::KeyOf(*p);
  if (!(key == p->key) || p->go->layer != p->layer) {
    p->key = key;
    p->layer = p->go->layer;
    detail::BuildShape(*p);
    Readd(w, *p);
  }
  auto* capsule = static_cast<btCapsuleShape*>(p->btShape.get());
  SyncFresh(w);
  Mover mover{w, *p};
  const Vector3 start = cc.transform->Position();
  const Vector3 offset = cc.transform->TransformPoint(cc.center) - start;
  btVector3 pos = detail::Bt(start + offset);
  const float skin = std::max(cc.skinWidth, 1e-4f);
  const float cosSlope = std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad);

  auto place = [&](const btVector3& c) { PlaceInQuery(w, *p, btTransform(btQuaternion::getIdentity(), c)); };
  // Sweeps the capsule from pos by delta; returns the free fraction and the surface normal if hit.
  btVector3 lastPoint(0, 0, 0);
  auto sweep = [&](const btVector3& delta, btVector3& normal) -> float {
    float len = delta.length();
    if (len < 1e-7f) return 1.0f;
    SweepCallback cb;
    cb.mover = &mover;
    cb.dir = delta / len;
    btTransform from(btQuaternion::getIdentity(), pos), to(btQuaternion::getIdentity(), pos + delta);
    mover.Reach(from, to, 0.01f);
    SweepCapsule(w, *capsule, from, to, cb);
    if (!cb.hit) return 1.0f;
    normal = cb.normal.normalized();
    lastPoint = cb.point;
    return cb.m_closestHitFraction;
  };
  // The round bottom meets a step's edge at a slant; what counts is the surface the edge belongs to.
  const float startFeet = pos.y() - std::max(cc.height * 0.5f, cc.radius);
  auto walkableUnder = [&](const btVector3& n) {
    if (n.y() >= cosSlope) return true;
    if (n.y() <= 0.0f || lastPoint.y() - startFeet > cc.stepOffset + skin) return false;
    btVector3 away(-n.x(), 0, -n.z());
    if (away.length2() < 1e-8f) return false;
    btVector3 from = lastPoint + away.normalized() * 0.01f + btVector3(0, 0.05f, 0);
    ProbeRay ray;
    ray.mover = &mover;
    w.query.rayTest(from, from - btVector3(0, 0.1f, 0), ray);
    return ray.m_collisionObject && ray.normal.normalized().y() >= cosSlope;
  };
  // Moves along delta, sliding over what it meets; calls onHit for each surface.
  auto slide = [&](btVector3 delta, int iterations, auto&& onHit) {
    for (int it = 0; it < iterations && delta.length2() > 1e-12f; ++it) {
      btVector3 n;
      float f = sweep(delta, n);
      if (f >= 1.0f) {
        pos += delta;
        return;
      }
      float len = delta.length();
      btVector3 dir = delta / len;
      float moved = std::max(0.0f, len * f - skin);
      pos += dir * moved;
      btVector3 rest = dir * (len - moved);
      if (!onHit(n, rest)) return;
      delta = rest - n * rest.dot(n);
    }
  };

  // Push out of anything it was left overlapping (a body fell on it, it was spawned inside a wall).
  for (int it = 0; it < 4; ++it) {
    place(pos);
    mover.Reach(p->object.getWorldTransform(), p->object.getWorldTransform(), 0.05f);
    PenetrationCallback pc;
    pc.mover = &mover;
    w.query.contactTest(&p->object, pc);
    if (pc.deepest > -1e-4f) break;
    btVector3 push = pc.push;
    btVector3 n = push.normalized();
    if (n.y() < cosSlope) {
      // Out of a wall or an edge sideways only, or it would creep up what it cannot climb.
      btVector3 flat(n.x(), 0, n.z());
      if (flat.length2() < 1e-6f) break;
      float depth = push.length();
      n = flat.normalized();
      push = n * (depth / std::max(flat.length(), 0.2f));
    }
    pos += push + n * (skin * 0.5f);
  }

  unsigned flags = CollisionNone;
  btVector3 horizontal(motion.x, 0, motion.z);
  float vertical = motion.y;
  if (horizontal.length2() + vertical * vertical < cc.minMoveDistance * cc.minMoveDistance) return CollisionNone;

  float stepUp = 0.0f;
  if (horizontal.length2() > 1e-12f && cc.isGrounded && cc.stepOffset > 0.0f) {
    btVector3 n;
    float f = sweep(btVector3(0, cc.stepOffset, 0), n);
    stepUp = f >= 1.0f ? cc.stepOffset : std::max(0.0f, cc.stepOffset * f - skin);
    pos.setY(pos.y() + stepUp);
  }

  slide(horizontal, 4, [&](btVector3& n, btVector3&) {
    if (n.y() < cosSlope) {
      flags |= CollisionSides;
      // Too steep to walk: treat it as an upright wall so the character does not climb it.
      n.setY(0);
      if (n.length2() < 1e-8f) return false;
      n.normalize();
    }
    return true;
  });

  if (vertical > 0.0f) {
    slide(btVector3(0, vertical, 0), 2, [&](btVector3& n, btVector3&) {
      if (n.y() < 0.0f) flags |= CollisionAbove;
      return n.y() > -0.99f;
    });
  }
  float down = stepUp + (vertical < 0.0f ? -vertical : 0.0f);
  if (down > 0.0f) {
    slide(btVector3(0, -down, 0), 3, [&](btVector3& n, btVector3&) {
      if (walkableUnder(n)) {
        flags |= CollisionBelow;
        return false;
      }
      flags |= CollisionSides;
      return true;
    });
  }

  place(pos);
  MarkObstacleStale(w, *p);
  Vector3 end = detail::Pv(pos) - offset;
  cc.transform->SetPosition(end);
  p->version = cc.transform->Version();
  float dt = engine_.time.deltaTime;
  cc.velocity = dt > 0.0f ? (end - start) / dt : Vector3{};
  cc.isGrounded = (flags & CollisionBelow) != 0;
  cc.collisionFlags = flags;
  return flags;
}

}  // namespace platform

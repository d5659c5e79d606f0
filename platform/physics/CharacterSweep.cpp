#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterSweep.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeTests.h"

namespace platform {

using detail::BodyProxy;
using detail::ColliderProxy;
using detail::Contact;
using detail::JointProxy;
using detail::PhysicsWorld;
using detail::Solid;
using detail::CapsuleSweep;
using detail::SweepMemo;

// ------------------------------------------------------------------ character controller

namespace {

struct Mover {
  PhysicsWorld& w;
  ColliderProxy& self;
  // Where the capsule can be during the query at hand: the broadphase answers with loose boxes,
  // and shapes whose own box misses this need no exact test.
  btVector3 reachMin{0, 0, 0}, reachMax{0, 0, 0};
  // The capsule's boxes at both ends together (its box over a straight move).
  void Span(const btTransform& from, const btTransform& to, btVector3& lo, btVector3& hi) const {
    btVector3 lo2, hi2;
    self.btShape->getAabb(from, lo, hi);
    self.btShape->getAabb(to, lo2, hi2);
    lo.setMin(lo2);
    hi.setMax(hi2);
  }
  void Reach(const btVector3& lo, const btVector3& hi, float slack) {
    const btVector3 s(slack, slack, slack);
    reachMin = lo - s;
    reachMax = hi + s;
  }
  void Reach(const btTransform& from, const btTransform& to, float slack) {
    btVector3 lo, hi;
    Span(from, to, lo, hi);
    Reach(lo, hi, slack);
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

btCollisionObject* ObjectOf(const btDbvtNode* leaf) {
  return static_cast<btCollisionObject*>(static_cast<const btBroadphaseProxy*>(leaf->data)->m_clientObject);
}

// The objects whose broadphase boxes meet lo..hi, in the broadphase's order; with spare off
// through Bullet's own call.
void Gather(PhysicsWorld& w, bool spare, const btVector3& lo, const btVector3& hi,
            std::vector<btCollisionObject*>& found) {
  found.clear();
  if (spare) {
    detail::WalkBox(w.queryBroadphase, lo, hi, w.walk, [&](const btDbvtNode* leaf) { found.push_back(ObjectOf(leaf)); });
    return;
  }
  ObjectCollect collect(found);
  w.queryBroadphase.aabbTest(lo, hi, collect);
}

// Bullet's contact test of one object against the world (btCollisionWorld::contactTest: every
// object whose broadphase box meets its box and that the callback wants, tested pair by pair),
// over the gathered objects.
void ContactTest(PhysicsWorld& w, bool spare, btCollisionObject& self, btCollisionWorld::ContactResultCallback& cb) {
  if (!spare) {
    w.query.contactTest(&self, cb);
    return;
  }
  btVector3 lo, hi;
  self.getCollisionShape()->getAabb(self.getWorldTransform(), lo, hi);
  std::vector<btCollisionObject*>& found = w.sweepScratch;
  Gather(w, true, lo, hi, found);
  for (btCollisionObject* o : found)
    if (o != &self && cb.needsCollision(o->getBroadphaseHandle())) w.query.contactPairTest(&self, o, cb);
}

// What Bullet's convex query reports for one shape while nothing nearer is known yet. Its test
// against the nearest hit so far is the only part that reads the caller's state, so the report
// stands for any later cast with the same inputs.
struct ConvexReport final : btCollisionWorld::ConvexResultCallback {
  bool reported = false;
  float fraction = 1.0f;
  btVector3 normal{0, 0, 0}, point{0, 0, 0};
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    reported = true;
    fraction = r.m_hitFraction;
    normal = r.m_hitNormalLocal;
    point = r.m_hitPointLocal;
    return r.m_hitFraction;
  }
};

// Bullet's cast of the capsule against a box, kept in the memo for later casts with the same inputs.
void CastBox(SweepMemo& memo, const ColliderProxy& self, const btCapsuleShape& capsule, const btTransform& from,
             const btTransform& to, btCollisionObject* o, const ColliderProxy& other, SweepCallback& cb) {
  const btTransform& pose = o->getWorldTransform();
  SweepMemo::Key key;
  key.self = self.serial;
  key.other = other.serial;
  key.selfShape = self.shapeEpoch;
  key.otherShape = other.shapeEpoch;
  const btVector3* parts[6] = {&from.getOrigin(), &to.getOrigin(), &pose.getBasis()[0], &pose.getBasis()[1],
                               &pose.getBasis()[2], &pose.getOrigin()};
  for (int i = 0; i < 6; ++i) std::memcpy(key.poses + 3 * i, parts[i]->m_floats, 3 * sizeof(float));
  std::uint32_t h = static_cast<std::uint32_t>(key.other * 0x9E3779B1u);
  for (std::uint32_t v : key.poses) h = (h ^ v) * 0x01000193u;
  SweepMemo::Entry& e = memo.entries[(h ^ (h >> 16)) % SweepMemo::kSize];
  ++memo.casts;
  if (e.key == key) {
    ++memo.kept;
  } else {
    ConvexReport report;
    btCollisionWorld::objectQuerySingle(&capsule, from, to, o, o->getCollisionShape(), pose, report, 0.0f);
    e.key = key;
    e.hit = report.reported;
    e.fraction = report.fraction;
    e.normal = report.normal;
    e.point = report.point;
  }
  // Bullet passes on a hit only if it is nearer than the nearest so far.
  if (!e.hit || !(e.fraction < cb.m_closestHitFraction)) return;
  btCollisionWorld::LocalConvexResult r(o, nullptr, e.normal, e.point, e.fraction);
  cb.addSingleResult(r, true);
}

// Sweeps the character's upright capsule from one place to another. Round shapes (the zombies'
// capsules, spheres) are met in closed form; boxes and meshes through Bullet's convex cast. With a
// memo, box casts repeated with the same inputs are answered from it (the poses are upright, so
// their places are all it needs of them); with reach, the candidates come from the leaves the
// whole move can reach instead of a broadphase query of their own. lo..hi is the capsule's box
// over the sweep.
void SweepCapsule(PhysicsWorld& w, SweepMemo* memo, const std::vector<const btDbvtNode*>* reach,
                  const ColliderProxy& self, const btCapsuleShape& capsule, const btTransform& from,
                  const btTransform& to, const btVector3& lo, const btVector3& hi, SweepCallback& cb) {
  std::vector<btCollisionObject*>& found = w.sweepScratch;
  if (reach) {
    // The broadphase's answer for this box: its leaves among those of a box holding it, in order.
    found.clear();
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    for (const btDbvtNode* leaf : *reach)
      if (Intersect(leaf->volume, box)) found.push_back(ObjectOf(leaf));
  } else {
    Gather(w, memo != nullptr, lo, hi, found);
  }
  btVector3 axis(0, 0, 0);
  axis[capsule.getUpAxis()] = capsule.getHalfHeight();
  const btVector3 a0 = from * (-axis), a1 = from * axis;
  const btVector3 delta = to.getOrigin() - from.getOrigin();
  for (btCollisionObject* o : found) {
    if (cb.m_closestHitFraction == 0.0f) return;
    if (!cb.needsCollision(o->getBroadphaseHandle())) continue;
    auto* p = static_cast<const ColliderProxy*>(o->getUserPointer());
    Solid s;
    const bool described = p && Describe(*p, s);
    if (described && s.type == SPHERE_SHAPE_PROXYTYPE) {
      btVector3 n(0, 0, 0), at(0, 0, 0);
      const float f = CapsuleSweep(a0, a1, capsule.getRadius(), delta, s.a, s.b, s.r, n, at);
      if (f >= 0.0f && f < cb.m_closestHitFraction) {
        btCollisionWorld::LocalConvexResult r(o, nullptr, n, at, f);
        cb.addSingleResult(r, true);
      }
      continue;
    }
    if (memo && described && s.type == BOX_SHAPE_PROXYTYPE) {
      CastBox(*memo, self, capsule, from, to, o, *p, cb);
      continue;
    }
    btCollisionWorld::objectQuerySingle(&capsule, from, to, o, o->getCollisionShape(), o->getWorldTransform(), cb, 0.0f);
  }
}

}  // namespace

Physics::QuerySavings Physics::Savings() const {
  QuerySavings s;
  s.casts = w_->sweepMemo.casts;
  s.keptCasts = w_->sweepMemo.kept;
  s.rayBranches = w_->walk.passed;
  return s;
}

unsigned Physics::MoveController(CharacterController& cc, Vector3 motion) {
  ColliderProxy* p = cc.proxy_;
  if (!p) return CollisionNone;
  PhysicsWorld& w = *w_;
  // Bring the capsule's own shape and pose up to date before sweeping it.
  detail::ShapeKey key = detail::KeyOf(*p);
  if (!(key == p->key) || p->go->Layer() != p->layer) {
    p->key = key;
    p->layer = p->go->Layer();
    detail::BuildShape(*p);
    Readd(w, *p);
  }
  auto* capsule = static_cast<btCapsuleShape*>(p->btShape.get());
  SyncFresh(w);
  Mover mover{w, *p};
  const Vector3 start = cc.transform->Position();
  const Vector3 offset = cc.transform->TransformPoint(cc.Center()) - start;
  btVector3 pos = detail::Bt(start + offset);
  const float skin = std::max(cc.skinWidth, 1e-4f);
  const float cosSlope = std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad);

  auto place = [&](const btVector3& c) { PlaceInQuery(w, *p, btTransform(btQuaternion::getIdentity(), c)); };
  // Sweeps the capsule from pos by delta; returns the free fraction and the surface normal if hit.
  btVector3 lastPoint(0, 0, 0);
  bool gatherOnce = false;  // the sweeps' candidates come from w.walk.reach
  auto sweep = [&](const btVector3& delta, btVector3& normal) -> float {
    float len = delta.length();
    if (len < 1e-7f) return 1.0f;
    SweepCallback cb;
    cb.mover = &mover;
    cb.dir = delta / len;
    const btTransform from(btQuaternion::getIdentity(), pos), to(btQuaternion::getIdentity(), pos + delta);
    btVector3 lo, hi;  // the capsule's box over the sweep
    mover.Span(from, to, lo, hi);
    mover.Reach(lo, hi, 0.01f);
    SweepCapsule(w, spareQueries ? &w.sweepMemo : nullptr, gatherOnce ? &w.walk.reach : nullptr, *p, *capsule, from,
                 to, lo, hi, cb);
    if (!cb.hit) return 1.0f;
    normal = cb.normal.normalized();
    lastPoint = cb.point;
    return cb.m_closestHitFraction;
  };
  // The round bottom meets a step's edge at a slant; what counts is the surface the edge belongs to.
  const float startFeet = pos.y() - std::max(cc.Height() * 0.5f, cc.Radius());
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
    ContactTest(w, spareQueries, p->object, pc);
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

  // Every sweep below stays within the move's longest path of here: a slide's next sweep is no
  // longer than what the last one left, so the slides along the ground cover no more than the
  // horizontal motion, and the step up and the slides up and down (which a slope may turn aside)
  // no more than stepOffset and the vertical motion. The broadphase leaves of that box are
  // gathered once (nothing is placed until the move ends).
  const float path = cc.stepOffset + horizontal.length() + std::fabs(vertical) + 0.01f;
  gatherOnce = spareQueries && std::isfinite(path) && std::isfinite(pos.x()) && std::isfinite(pos.y()) &&
                          std::isfinite(pos.z());
  if (gatherOnce) {
    btVector3 lo, hi;
    capsule->getAabb(btTransform(btQuaternion::getIdentity(), pos), lo, hi);
    const btVector3 grow(path, path, path);
    std::vector<const btDbvtNode*>& reach = w.walk.reach;
    reach.clear();
    detail::WalkBox(w.queryBroadphase, lo - grow, hi + grow, w.walk, [&](const btDbvtNode* leaf) { reach.push_back(leaf); });
  }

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

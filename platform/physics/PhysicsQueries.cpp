/*
 * Answers ray, sphere and box queries against the physics world. Each query runs SyncFresh,
 * gathers candidates by walking the broadphase trees, then decides hits with an exact shape test.
 * Rays go through PrepareRay, RayTest and FastRay, which feeds a ClosestRay or AllRay callback
 * whose fractions MakeHit turns into world distances. Overlaps go through BoxTest into an
 * AabbCollect, then SphereTouches or Bullet's pair test. The spareQueries walks share the stack in
 * the world's BroadphaseWalk, so one walk must finish before another starts.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeTests.h"

namespace platform {

using detail::BodyProxy;
using detail::ColliderProxy;
using detail::Contact;
using detail::JointProxy;
using detail::PhysicsWorld;
using detail::BroadphaseWalk;
using detail::WalkBox;
using detail::Solid;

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
    // The bounds grow by one unit per side, so a collider lying on the boundary is still reached.
    // With bounds -10..10 and a ray from 0 along +x, t1 becomes 11, and an infinite maxDistance is
    // cut to 11.
    float l = lo[a] - 1.0f, h = hi[a] + 1.0f;
    // A ray parallel to this pair of planes can't cross them: it either lies between them for its
    // whole length or misses the box. Skipping the axis also avoids dividing by a near-zero
    // component.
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
  // The entry lies past the exit when the ray misses the box, or when the box is wholly behind the
  // origin: t1 is then negative while t0 stays at 0 or more.
  if (t1 < t0) return 0.0f;
  tFar = t1;
  return std::min(maxDistance, tFar);
}

struct QueryRay {
  Vector3 dir;
  float length = 0.0f;
};

// Fills r with a unit direction and a clamped length, so that a hit fraction times length is a
// distance in world units. False means nothing can be hit, and callers return their empty result.
bool PrepareRay(const btCollisionWorld& world, Vector3 origin, Vector3 direction, float maxDistance, QueryRay& r) {
  // Written as a negated comparison so that a NaN distance is turned away along with zero and
  // negative ones.
  if (!(maxDistance > 0.0f)) return false;
  r.dir = direction.normalized();
  if (r.dir.sqrMagnitude() == 0.0f) return false;
  r.length = ClampRayLength(*world.getBroadphase(), origin, r.dir, maxDistance);
  return r.length > 0.0f;
}

// Layer mask and the trigger switch, shared by the ray queries.
struct FilteredRay : btCollisionWorld::RayResultCallback {
  bool triggers = true;
  // Tests only the collider's group against the ray's mask; the collider's own mask and the ray's
  // group play no part. Triggers are recognised by the no-contact-response flag.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!(proxy->m_collisionFilterGroup & m_collisionFilterMask)) return false;
    if (!triggers && (static_cast<const btCollisionObject*>(proxy->m_clientObject)->getCollisionFlags() &
                      btCollisionObject::CF_NO_CONTACT_RESPONSE))
      return false;
    return true;
  }
};

// Keeps the latest accepted hit without comparing fractions, so it relies on being offered only
// hits nearer than m_closestHitFraction. Lowering that fraction is what shortens the rest of the
// search.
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

// Collects every hit offered. m_closestHitFraction stays at its initial 1, so no hit shortens the
// ray and colliders behind the first one are reported too.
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
      // A zero component gets a huge finite inverse instead of a division by zero. m_signs is 1 on
      // axes where the ray runs towards lower values, which tells the box test that the maximum
      // side is met first.
      m_rayDirectionInverse[a] = dir[a] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[a];
      m_signs[a] = m_rayDirectionInverse[a] < 0.0f;
    }
    // As dir is the unit vector along delta, this is the ray's length, so the box test works in
    // world distances and not in fractions.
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
    // Shapes that Describe can't reduce to a Solid, objects without a proxy and zero-length rays
    // take Bullet's general test, which reports to the same result callback.
    if (!p || length <= 0.0f || !Describe(*p, s)) {
      world.rayTestSingle(fromT, toT, obj, obj->getCollisionShape(), obj->getWorldTransform(), result);
      return true;
    }
    btVector3 normal;
    // The closed-form tests work in distance and the callback in fractions. With length 20 and a
    // nearest fraction of 0.5, maxT is 10; a hit at t = 6 is then reported as 6 / 20 = 0.3.
    float maxT = length * result.m_closestHitFraction;
    float t = s.type == BOX_SHAPE_PROXYTYPE ? RayBox(s, from, dir, maxT, normal) : RayCapsule(s, from, dir, maxT, normal);
    if (t > 0.0f) {
      btCollisionWorld::LocalRayResult hit(obj, nullptr, normal, t / length);
      result.addSingleResult(hit, true);
    }
    return true;
  }
};

// A hit is never nearer than the box it lies in; a branch whose box the ray enters this much
// beyond the nearest hit so far (far above the float error of either figure) holds no nearer one.
constexpr float kFarBeyond = 1e-3f;

using F4 = float __attribute__((vector_size(16)));
using I4 = std::int32_t __attribute__((vector_size(16)));

// The broadphase's box test of a ray (btRayAabb2) with each axis' entry and exit worked out for
// the three axes at once: the same float operations on the same values, so the same answer.
struct RaySlab {
  // Three axes sit in the first three lanes; the fourth is zero and its result is never read.
  F4 from, inv;
  I4 nearIsMax;  // all bits set on the axes the ray runs down
  float lambdaMax;

  explicit RaySlab(const FastRay& r) {
    from = F4{r.from.x(), r.from.y(), r.from.z(), 0.0f};
    inv = F4{r.m_rayDirectionInverse.x(), r.m_rayDirectionInverse.y(), r.m_rayDirectionInverse.z(), 0.0f};
    nearIsMax = I4{r.m_signs[0] ? -1 : 0, r.m_signs[1] ? -1 : 0, r.m_signs[2] ? -1 : 0, 0};
    lambdaMax = r.m_lambda_max;
  }
  // Sets enter to the distance at which the ray enters the node's box, negative when it starts
  // inside. When the result is false, enter may be left unset, so read it only after true.
  bool Crosses(const btDbvtNode* node, float& enter) const {
    I4 imn, imx;
    std::memcpy(&imn, node->volume.Mins().m_floats, sizeof imn);
    std::memcpy(&imx, node->volume.Maxs().m_floats, sizeof imx);
    // Selects whole lanes by bit mask, taking the maximum as the near side where the ray runs
    // down. For a ray from x = 10 towards -x and a box spanning 2..4, near is 4 and far is 2,
    // giving entry (4 - 10) * -1 = 6 and exit 8.
    const I4 inear = (imx & nearIsMax) | (imn & ~nearIsMax), ifar = (imn & nearIsMax) | (imx & ~nearIsMax);
    F4 near, far;
    std::memcpy(&near, &inear, sizeof near);
    std::memcpy(&far, &ifar, sizeof far);
    const F4 lo = (near - from) * inv;
    const F4 hi = (far - from) * inv;
    // The original's comparisons in its order, so that NaNs fare alike too.
    float tmin = lo[0], tmax = hi[0];
    if (tmin > hi[1] || lo[1] > tmax) return false;
    if (lo[1] > tmin) tmin = lo[1];
    if (hi[1] < tmax) tmax = hi[1];
    if (tmin > hi[2] || lo[2] > tmax) return false;
    if (lo[2] > tmin) tmin = lo[2];
    if (hi[2] < tmax) tmax = hi[2];
    enter = tmin;
    // Turns away boxes that begin at or past the ray's end and boxes that lie wholly behind its
    // start.
    return tmin < lambdaMax && tmax > 0.0f;
  }
};

// The broadphase's ray walk (both trees, the same order, the same box test), passing over the
// branches that begin beyond the nearest hit so far: they hold no hit that could replace it, so
// the answer is the same.
void WalkRay(btDbvtBroadphase& bp, FastRay& cb, BroadphaseWalk& walk) {
  const RaySlab slab(cb);
  std::vector<const btDbvtNode*>& stack = walk.stack;
  // Where branches stop being worth a visit; it moves in only when a leaf gives a nearer hit.
  float beyond = cb.length * cb.result.m_closestHitFraction + kFarBeyond;
  for (const btDbvt& tree : bp.m_sets) {
    if (!tree.m_root) continue;
    // The vector's size serves as capacity, and depth marks the top of the stack. It is never
    // shrunk here, so later queries reuse the memory.
    if (stack.size() < 128) stack.resize(128);
    std::size_t depth = 0;
    stack[depth++] = tree.m_root;
    do {
      const btDbvtNode* node = stack[--depth];
      float enter;
      // In a do-while loop, continue jumps to the depth test, so a rejected node still ends the
      // walk when the stack is empty.
      if (!slab.Crosses(node, enter)) continue;
      // With length 20 and a nearest fraction of 0.3, beyond is 6.001: a box entered at 6.5 is
      // dropped with its whole subtree, while one entered at 6.0005 is still visited.
      if (enter > beyond) {
        ++walk.passed;
        continue;
      }
      if (node->isinternal()) {
        // An internal node pushes two children, so room for both is made before either is written.
        if (depth + 2 > stack.size()) stack.resize(stack.size() * 2);
        stack[depth++] = node->childs[0];
        stack[depth++] = node->childs[1];
      } else {
        cb.process(static_cast<const btBroadphaseProxy*>(node->data));
        beyond = cb.length * cb.result.m_closestHitFraction + kFarBeyond;
      }
    } while (depth);
  }
}

// With spare off, Bullet's own broadphase walk.
void RayTest(detail::PhysicsWorld& w, bool spare, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result) {
  // Both walks drive the same FastRay, so filtering and shape tests are the same whichever is
  // chosen; only the traversal differs.
  FastRay cb(w.query, from, to, result);
  if (spare) WalkRay(w.queryBroadphase, cb, w.walk);
  else w.queryBroadphase.rayTest(from, to, cb, btVector3(0, 0, 0), btVector3(0, 0, 0));
}

// Needs r to be the prepared ray that produced fraction, since the distance and point are rebuilt
// from its length and unit direction.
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

// Takes the IgnoreRaycast layer out even when the caller's mask asks for it. The sphere and box
// overlaps use their mask unaltered.
unsigned RayMask(unsigned layerMask) { return layerMask & ~Layers::Mask(Layers::IgnoreRaycast); }

}  // namespace

// Finds the nearest collider along the ray, leaving hit untouched when there is none. A collider
// that contains the origin is not reported, because hits at fraction 0 are dropped.
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, unsigned layerMask,
                      bool hitTriggers) {
  SyncFresh(*w_);
  QueryRay r;
  if (!PrepareRay(w_->query, origin, direction, maxDistance, r)) return false;
  ClosestRay cb;
  cb.m_collisionFilterMask = static_cast<int>(RayMask(layerMask));
  cb.triggers = hitTriggers;
  btVector3 from = detail::Bt(origin), to = detail::Bt(origin + r.dir * r.length);
  RayTest(*w_, spareQueries, from, to, cb);
  if (!cb.m_collisionObject) return false;
  hit = MakeHit(cb.m_collisionObject, origin, r, cb.m_closestHitFraction, cb.normal);
  return true;
}

// Does the same nearest-hit search as the other overload and discards the details, so it doesn't
// stop at the first collider found.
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
  RayTest(*w_, spareQueries, detail::Bt(origin), detail::Bt(origin + r.dir * r.length), cb);
  // One hit per collider (a mesh reports every triangle crossed): keep the nearest.
  std::sort(cb.hits.begin(), cb.hits.end(), [](const AllRay::Hit& x, const AllRay::Hit& y) {
    // Grouping by object and then by fraction puts each collider's nearest hit first in its group,
    // which is the one the pass below keeps. Hits A 0.5, B 0.3, A 0.2 become A 0.2, A 0.5, B 0.3
    // and then A 0.2, B 0.3.
    if (x.object != y.object) return x.object < y.object;
    return x.fraction < y.fraction;
  });
  std::vector<AllRay::Hit> unique;
  for (const auto& h : cb.hits)
    if (unique.empty() || unique.back().object != h.object) unique.push_back(h);
  // Returns hits nearest first. Equal fractions fall back to the serial, because the address order
  // left by the first sort can differ between runs.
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

// Gathers the colliders whose broadphase boxes meet the query box, as candidates only. mask and
// triggers have no defaults, so set both before the walk.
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

// The broadphase's box query; with spare off, Bullet's own call.
void BoxTest(PhysicsWorld& w, bool spare, const btVector3& lo, const btVector3& hi, AabbCollect& cb) {
  if (spare)
    WalkBox(w.queryBroadphase, lo, hi, w.walk,
            [&](const btDbvtNode* leaf) { cb.process(static_cast<const btBroadphaseProxy*>(leaf->data)); });
  else w.queryBroadphase.aabbTest(lo, hi, cb);
}

float SegmentPointDistanceSq(const btVector3& a, const btVector3& b, const btVector3& p) {
  btVector3 ab = b - a;
  float len2 = ab.length2();
  // Projects p onto the segment and clamps to its ends; a zero-length segment counts as the point
  // a. For a = (0,0,0), b = (0,2,0), p = (1,3,0), t is 6 / 4 clamped to 1, and the squared
  // distance is 2.
  float t = len2 > 0.0f ? std::clamp((p - a).dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
  return (a + ab * t - p).length2();
}

struct AnyContact final : btCollisionWorld::ContactResultCallback {
  bool hit = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Bullet can also report points that are close but still apart, with a positive distance; only
    // touching or penetrating ones count. The flag stays set once raised, so each pair needs a
    // fresh object.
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
      // Comparing squares avoids a square root, and <= makes shapes that just touch count as
      // overlapping.
      float rr = static_cast<const btSphereShape*>(s)->getRadius() + r;
      return (c - t.getOrigin()).length2() <= rr * rr;
    }
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
      // In the box's own frame its nearest point is a per-axis clamp. With half extents of 1, a
      // centre at (3,0,0) clamps to (1,0,0), so a radius of 2 just touches. A centre inside the
      // box clamps to itself, giving distance 0.
      btVector3 local = t.invXform(c);
      btVector3 q(std::clamp(local.x(), -h.x(), h.x()), std::clamp(local.y(), -h.y(), h.y()),
                  std::clamp(local.z(), -h.z(), h.z()));
      return (local - q).length2() <= r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* cap = static_cast<const btCapsuleShape*>(s);
      btVector3 axis(0, 0, 0);
      // Bullet's half height runs from the middle to a cap's centre and leaves the caps out, so
      // the capsule is this segment widened by its radius.
      axis[cap->getUpAxis()] = cap->getHalfHeight();
      btVector3 a = t * (-axis), b = t * axis;
      float rr = cap->getRadius() + r;
      return SegmentPointDistanceSq(a, b, c) <= rr * rr;
    }
    default: {
      // Other shapes go through Bullet's narrowphase with a temporary sphere that is never added
      // to the world. The shape is declared before the probe that points to it, so it outlives it.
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

// The order candidates are found in depends on the shape of the broadphase trees; sorting by
// serial makes the result order independent of it.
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
  // The cube around the sphere also catches colliders near its corners that the sphere misses,
  // hence the SphereTouches test on each candidate.
  BoxTest(*w_, spareQueries, c - e, c + e, cb);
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
  BoxTest(*w_, spareQueries, c - e, c + e, cb);
  // Order can't change a yes or no answer, so the candidates are left unsorted and the first touch
  // ends the search.
  for (ColliderProxy* p : cb.found)
    if (SphereTouches(w_->query, *p, c, radius)) return true;
  return false;
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation,
                                           unsigned layerMask, bool includeTriggers) {
  SyncFresh(*w_);
  std::vector<Collider*> out;
  // Flat or zero extents are raised to 1e-4 so that the probe keeps some thickness on each axis.
  btVector3 h = detail::Bt(Vector3::Max(halfExtents, {1e-4f, 1e-4f, 1e-4f}));
  btBoxShape box(h);
  // Bullet takes the collision margin out of a box's stored dimensions. Setting the margin to zero
  // first and then writing the dimensions leaves exactly h, since setMargin itself adjusts them.
  box.setMargin(0.0f);
  box.setImplicitShapeDimensions(h);
  btCollisionObject probe;
  probe.setCollisionShape(&box);
  btTransform pose(detail::Bt(rotation), detail::Bt(center));
  probe.setWorldTransform(pose);
  btVector3 lo, hi;
  // The broadphase needs an axis-aligned box around the rotated probe: a unit half-extent cube
  // turned 45 degrees about y reaches about 1.414 along x and z. The pair test below removes the
  // extra candidates.
  box.getAabb(pose, lo, hi);
  AabbCollect cb;
  cb.mask = layerMask;
  cb.triggers = includeTriggers;
  BoxTest(*w_, spareQueries, lo, hi, cb);
  SortBySerial(cb.found);
  for (ColliderProxy* p : cb.found) {
    AnyContact hit;
    w_->query.contactPairTest(&probe, &p->object, hit);
    if (hit.hit) out.push_back(p->collider);
  }
  return out;
}

}  // namespace platform

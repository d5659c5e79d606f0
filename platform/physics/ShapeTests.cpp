#include "platform/physics/ShapeTests.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace platform {
namespace detail {

namespace {

struct PairContact final : btCollisionWorld::ContactResultCallback {
  bool hit = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= 0.0f) hit = true;
    return 0;
  }
};

}  // namespace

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

// ---- proofs that a touching pair still touches ----
//
// With one shape held still (its frame), the other's segment points (a capsule's or sphere's, or a
// box's whole body) move at most |offset change| + |rotation change| * reach, where the rotation
// change of R0 -> R is |R - R0| = 2 sin(angle / 2) = sqrt(3 - trace(R0^T R)). Distances between the
// shapes change by no more than that, so a pair touching with room to spare keeps touching. The
// slack covers rounding in these figures and in the exact tests (the segment-box search).
namespace {

constexpr float kProofSlack = 2e-3f;

float SegmentPointDistSq(const btVector3& a, const btVector3& b, const btVector3& p) {
  const btVector3 ab = b - a;
  const float len2 = ab.length2();
  const float t = len2 > 0.0f ? std::clamp((p - a).dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
  return (a + ab * t - p).length2();
}

// How far a segment (radius r) may move against a box and still reach it: a point q of the box
// within r - margin of the segment stays within r while the segment moves less than margin.
float RoundInBoxMargin(const Solid& round, const Solid& box) {
  const btVector3 la = box.t.invXform(round.a), lb = box.t.invXform(round.b);
  const btVector3& h = box.half;
  float best = Mathf::Infinity;
  btVector3 q(0, 0, 0);
  for (int i = 0; i <= 16; ++i) {
    const btVector3 p = la + (lb - la) * (static_cast<float>(i) / 16.0f);
    const btVector3 c(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()), std::clamp(p.z(), -h.z(), h.z()));
    const float d = (p - c).length2();
    if (d < best) {
      best = d;
      q = c;
    }
  }
  return round.r - std::sqrt(SegmentPointDistSq(la, lb, q));
}

}  // namespace

OverlapProof ProveOverlap(const ColliderProxy& x, const ColliderProxy& y) {
  OverlapProof p;
  Solid a, b;
  if (!Describe(x, a) || !Describe(y, b)) return p;
  const bool aRound = a.type == SPHERE_SHAPE_PROXYTYPE, bRound = b.type == SPHERE_SHAPE_PROXYTYPE;
  float margin = 0.0f;
  if (aRound && bRound) {
    margin = a.r + b.r - std::sqrt(SegmentSegmentDistanceSq(a.a, a.b, b.a, b.b));
    p.frameIsB = false;  // b moves against a
  } else if (aRound != bRound) {
    const Solid& round = aRound ? a : b;
    margin = RoundInBoxMargin(round, aRound ? b : a);
    p.frameIsB = aRound;  // the round one moves against the box
  } else {
    return p;
  }
  margin -= kProofSlack;
  if (!(margin > 0.0f)) return p;
  const Solid& mover = p.frameIsB ? a : b;
  const ColliderProxy& fixed = p.frameIsB ? y : x;
  const ColliderProxy& moving = p.frameIsB ? x : y;
  p.valid = true;
  p.margin = margin;
  p.reach = 0.5f * (mover.b - mover.a).length();
  p.lo = x.serial;
  p.hi = y.serial;
  p.shapeA = x.shapeEpoch;
  p.shapeB = y.shapeEpoch;
  p.rel = fixed.object.getWorldTransform().inverseTimes(moving.object.getWorldTransform());
  return p;
}

bool StillOverlaps(const OverlapProof& p, const ColliderProxy& x, const ColliderProxy& y) {
  if (!p.valid || p.shapeA != x.shapeEpoch || p.shapeB != y.shapeEpoch) return false;
  const ColliderProxy& fixed = p.frameIsB ? y : x;
  const ColliderProxy& moving = p.frameIsB ? x : y;
  const btTransform rel = fixed.object.getWorldTransform().inverseTimes(moving.object.getWorldTransform());
  const btMatrix3x3& r0 = p.rel.getBasis();
  const btMatrix3x3& r1 = rel.getBasis();
  const float trace = r0[0].dot(r1[0]) + r0[1].dot(r1[1]) + r0[2].dot(r1[2]);
  const float turn = std::sqrt(std::max(0.0f, 3.0f - trace));
  const float move = (rel.getOrigin() - p.rel.getOrigin()).length() + turn * p.reach;
  return move < p.margin;
}

}  // namespace detail
}  // namespace platform

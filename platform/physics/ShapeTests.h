#pragma once
// Internal to platform/physics: exact tests of the primitive shapes in closed form, for trigger
// pairs, rays and the character sweep (cheaper than Bullet's general convex routines).
#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace detail {

/// A collider's shape as a box or a swept sphere (capsule, sphere), in world space.
struct Solid {
  int type;  // Bullet shape type
  btTransform t;
  btVector3 half;     // box
  btVector3 a, b;     // capsule segment (a == b for a sphere)
  float r = 0.0f;     // sphere / capsule radius
};

/// Describes a box, sphere or capsule collider; false for anything else.
bool Describe(const ColliderProxy& p, Solid& s);
/// Closest points of two segments (c1 on p1..q1, c2 on p2..q2); returns their squared distance.
float SegmentSegmentClosest(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2,
                            btVector3& c1, btVector3& c2);
/// Squared distance between two segments.
float SegmentSegmentDistanceSq(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2);
/// Squared distance from a point to a box of half extents h, both in the box's frame.
float PointBoxDistanceSq(const btVector3& local, const btVector3& h);
/// Whether a segment comes within sqrt(r2) of a box.
bool SegmentBoxWithin(const btVector3& a, const btVector3& b, const btTransform& t, const btVector3& h, float r2);
/// Separating-axis test of two oriented boxes.
bool BoxesOverlap(const Solid& p, const Solid& q);
/// Whether two colliders' shapes meet (closed forms, Bullet's contact test for anything else).
bool ShapesOverlap(btCollisionWorld& world, ColliderProxy& x, ColliderProxy& y);

/// A proof that two touching colliders (x the pair's a, y its b) keep touching while they move
/// little relative to each other; invalid where none is cheap (two boxes, meshes) or too thin.
OverlapProof ProveOverlap(const ColliderProxy& x, const ColliderProxy& y);
/// Whether the proof holds for the colliders where they are now.
bool StillOverlaps(const OverlapProof& p, const ColliderProxy& x, const ColliderProxy& y);

/// Distance along a unit ray to a box (or -1), with the normal.
float RayBox(const Solid& s, const btVector3& o, const btVector3& d, float maxT, btVector3& normal);
/// Distance along a unit ray to a sphere from outside (or -1).
float RaySphere(const btVector3& c, float r, const btVector3& o, const btVector3& d);
/// Distance along a unit ray to a capsule (or -1), with the normal.
float RayCapsule(const Solid& s, const btVector3& o, const btVector3& d, float maxT, btVector3& normal);
/// When a moving capsule first touches a resting one, as a fraction of the move (or -1).
float CapsuleSweep(const btVector3& a0, const btVector3& a1, float ra, const btVector3& delta, const btVector3& b0,
                   const btVector3& b1, float rb, btVector3& normal, btVector3& point);

}  // namespace detail
}  // namespace platform

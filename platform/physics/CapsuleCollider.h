#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// A capsule collider: a cylinder with round ends along one local axis.
class CapsuleCollider : public Collider {
 public:
  /// Radius of the round ends and the cylinder.
  float radius = 0.5f;
  /// Total height, ends included (never less than two radii).
  float height = 2.0f;
  /// Local axis of the capsule: 0 x, 1 y, 2 z.
  int direction = 1;

  ColliderShape Shape() const override { return ColliderShape::Capsule; }
  platform::Bounds Bounds() const override;
  /// World radius and total height after the object's scale.
  void WorldSize(float& worldRadius, float& worldHeight) const;
  /// World end points of the capsule's inner segment.
  void WorldSegment(Vector3& a, Vector3& b) const;
};

}  // namespace platform

#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// A capsule collider: a cylinder with round ends along one local axis.
class CapsuleCollider : public Collider {
 public:
  /// Radius of the round ends and the cylinder.
  float Radius() const { return radius_; }
  void SetRadius(float value) {
    radius_ = value;
    Changed();
  }
  /// Total height, ends included (never less than two radii).
  float Height() const { return height_; }
  void SetHeight(float value) {
    height_ = value;
    Changed();
  }
  /// Local axis of the capsule: 0 x, 1 y, 2 z.
  int Direction() const { return direction_; }
  void SetDirection(int value) {
    direction_ = value;
    Changed();
  }

  ColliderShape Shape() const override { return ColliderShape::Capsule; }
  platform::Bounds Bounds() const override;
  /// World radius and total height after the object's scale.
  void WorldSize(float& worldRadius, float& worldHeight) const;
  /// World end points of the capsule's inner segment.
  void WorldSegment(Vector3& a, Vector3& b) const;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace platform

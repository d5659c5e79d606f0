#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// A sphere collider; the game's head hit zones are spheres.
class SphereCollider : public Collider {
 public:
  /// Radius in local units; scaled by the largest axis of the object's scale.
  float Radius() const { return radius_; }
  void SetRadius(float value) {
    radius_ = value;
    Changed();
  }

  ColliderShape Shape() const override { return ColliderShape::Sphere; }
  platform::Bounds Bounds() const override;
  /// Radius in world units.
  float WorldRadius() const;

 private:
  float radius_ = 0.5f;
};

}  // namespace platform

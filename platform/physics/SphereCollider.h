#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// A sphere collider; the game's head hit zones are spheres.
class SphereCollider : public Collider {
 public:
  /// Radius in local units; scaled by the largest axis of the object's scale.
  float radius = 0.5f;

  ColliderShape Shape() const override { return ColliderShape::Sphere; }
  platform::Bounds Bounds() const override;
  /// Radius in world units.
  float WorldRadius() const;
};

}  // namespace platform

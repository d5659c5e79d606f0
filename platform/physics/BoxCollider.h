#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// A box collider; the game's body hit zones and most level geometry are boxes.
class BoxCollider : public Collider {
 public:
  /// Full size in the object's local space (scaled by the object).
  Vector3 size{1, 1, 1};

  ColliderShape Shape() const override { return ColliderShape::Box; }
  platform::Bounds Bounds() const override;
  /// Half size in world units (local size times the object's scale).
  Vector3 WorldHalfExtents() const;
};

}  // namespace platform

#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// A box collider; the game's body hit zones and most level geometry are boxes.
class BoxCollider : public Collider {
 public:
  /// Full size in the object's local space (scaled by the object).
  Vector3 Size() const { return size_; }
  void SetSize(Vector3 value) {
    size_ = value;
    Changed();
  }

  ColliderShape Shape() const override { return ColliderShape::Box; }
  platform::Bounds Bounds() const override;
  /// Half size in world units (local size times the object's scale).
  Vector3 WorldHalfExtents() const;

 private:
  Vector3 size_{1, 1, 1};
};

}  // namespace platform

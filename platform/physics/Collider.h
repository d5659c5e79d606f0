#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Bounds.h"

namespace platform {

class Rigidbody;

namespace detail {
struct ColliderProxy;
/// Puts a registered collider among those the next sync visits.
void ColliderChanged(ColliderProxy& p);
}

/// The kinds of collider shape.
enum class ColliderShape { Box, Sphere, Capsule, Mesh };

/// Base of every collider. An enabled collider on an active object takes part in ray casts,
/// overlaps and trigger events; it follows its object's transform (scale included) and sees
/// moves made since the last physics step at the next step (or at Physics::SyncTransforms).
/// Its values are set through setters, which tell the physics: only changed colliders are synced.
class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& o) : Component(o), isTrigger_(o.isTrigger_), center_(o.center_) {}

  /// A trigger reports enter / stay / exit instead of blocking.
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool value) {
    isTrigger_ = value;
    Changed();
  }
  /// Shape centre in the object's local space.
  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 value) {
    center_ = value;
    Changed();
  }

  /// The kind of shape.
  virtual ColliderShape Shape() const = 0;
  /// World axis-aligned bounds of the shape at the object's current pose.
  virtual platform::Bounds Bounds() const = 0;
  /// World position of the shape's centre.
  Vector3 WorldCenter() const;
  /// The rigid body on the same object that moves this collider, or null.
  Rigidbody* AttachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// A value the physics mirrors changed.
  void Changed() {
    if (proxy_) detail::ColliderChanged(*proxy_);
  }

 private:
  friend class Physics;
  bool isTrigger_ = false;
  Vector3 center_{};
  detail::ColliderProxy* proxy_ = nullptr;
};

}  // namespace platform

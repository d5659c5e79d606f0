#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Bounds.h"

namespace platform {

class Rigidbody;

namespace detail {
struct ColliderProxy;
}

/// The kinds of collider shape.
enum class ColliderShape { Box, Sphere, Capsule, Mesh };

/// Base of every collider. An enabled collider on an active object takes part in ray casts,
/// overlaps and trigger events; it follows its object's transform (scale included) and sees
/// moves made since the last physics step at the next step (or at Physics::SyncTransforms).
class Collider : public Component {
 public:
  /// A trigger reports enter / stay / exit instead of blocking.
  bool isTrigger = false;
  /// Shape centre in the object's local space.
  Vector3 center{};

  Collider() = default;
  Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger), center(o.center) {}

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

 private:
  friend class Physics;
  detail::ColliderProxy* proxy_ = nullptr;
};

}  // namespace platform

#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace platform {

namespace detail {
struct BodyProxy;
}

/// How AddForce applies its vector.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// A rigid body: moves its object under gravity, velocity and contacts, writing the pose back to the
/// transform after each physics step. Its shape is made of the solid colliders on the same object
/// (triggers on it just ride along). Fields are read by the next step and refreshed after it.
class Rigidbody : public Component {
 public:
  /// Linear velocity in m/s (world).
  Vector3 velocity{};
  /// Angular velocity in rad/s (world).
  Vector3 angularVelocity{};
  /// Kinematic bodies follow their transform and are not moved by physics.
  bool isKinematic = false;
  /// Whether the world's gravity pulls this body.
  bool useGravity = true;
  /// Mass in kg.
  float mass = 1.0f;
  /// Linear damping per second (0 none).
  float drag = 0.0f;
  /// Angular damping per second.
  float angularDrag = 0.05f;

  Rigidbody() = default;
  Rigidbody(const Rigidbody& o);

  /// Adds a force (or impulse, or velocity change) for the next step.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  /// Adds a torque for the next step (world axis, N m).
  void AddTorque(Vector3 torque);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics;
  detail::BodyProxy* proxy_ = nullptr;
  Vector3 pendingForce_{};
  Vector3 pendingImpulse_{};
  Vector3 pendingTorque_{};
};

}  // namespace platform

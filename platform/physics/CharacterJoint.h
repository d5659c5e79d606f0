#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace platform {

class Rigidbody;

namespace detail {
struct JointProxy;
}

/// A ball-and-socket joint with a swing cone and a twist limit, holding this object's rigid body to
/// connectedBody (ragdoll limbs). The pose the two bodies have when the joint comes into force (when
/// both exist, and again whenever either switches between kinematic and simulated) is its rest pose.
class CharacterJoint : public Component {
 public:
  /// The body this one hangs from (for a limb, its parent limb).
  Ref<Rigidbody> connectedBody;
  /// Joint point in this object's local space.
  Vector3 anchor{};
  /// Twist axis in this object's local space.
  Vector3 axis{1, 0, 0};
  /// Largest swing away from the rest pose, degrees.
  float swingLimit = 40.0f;
  /// Largest twist about the axis, degrees.
  float twistLimit = 30.0f;

  CharacterJoint() = default;
  CharacterJoint(const CharacterJoint& o);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics;
  detail::JointProxy* proxy_ = nullptr;
};

}  // namespace platform

#pragma once
#include <vector>

#include "platform/core/Engine.h"

namespace platform {
class Animator;
class Rigidbody;
}  // namespace platform

/// Switches a model between animation and ragdoll physics from the keyboard: R on, T off.
class Ragdoll : public platform::Behaviour {
 public:
  /// The model's animator, off while the ragdoll is on.
  platform::Ref<platform::Animator> animator;
  /// Rigid bodies on the object and below, found at start.
  std::vector<platform::Ref<platform::Rigidbody>> rigidbodies;

  /// Collects the rigid bodies and switches the ragdoll off.
  void Start() override;
  /// R switches the ragdoll on, T off.
  void Update() override;

 private:
  // Hides Component::SetEnabled for this type on purpose: the ragdoll switch keeps its own name.
  void SetEnabled(bool enabled);
};

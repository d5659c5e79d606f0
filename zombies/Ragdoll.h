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
  platform::Ref<platform::Animator> animator;
  std::vector<platform::Ref<platform::Rigidbody>> rigidbodies;

  void Start() override;
  void Update() override;

 private:
  // Hides Component::SetEnabled for this type on purpose: the ragdoll switch keeps its own name.
  void SetEnabled(bool enabled);
};

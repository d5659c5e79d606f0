#pragma once
#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace platform {
class Collider;
}

/// The explosive projectile: leaves its explosion on a zombie or the level, pushes the ritual
/// sphere, and is gone 1.2 s after its first physics step.
class Bala : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> explosion;

  void FixedUpdate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  /// The tags Touch reacts to.
  const platform::TagFilter* TriggerTags() const override {
    static const platform::TagFilter tags{"Enemy", "Enviroment", "Sphere"};
    return &tags;
  }

 private:
  // Reacts to one tagged collider; false for any other tag.
  bool Touch(platform::Collider& other, platform::Vector3 at);
  platform::Vector3 last_{};
  bool hasLast_ = false;
};

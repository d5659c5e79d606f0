#pragma once
#include "platform/core/Engine.h"

namespace platform {
class Collider;
}

/// The knife's short, slow hit volume: gone 0.4 s after it appears or on its first zombie.
class balaCuchillo : public platform::Behaviour {
 public:
  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;
  /// Only zombies' hit zones end the volume.
  const platform::TagFilter* TriggerTags() const override {
    static const platform::TagFilter tags{"Enemy"};
    return &tags;
  }
};

#pragma once
#include "platform/core/Engine.h"

/// A thrown grenade: bursts into its blast after the fuse.
class Explosive : public platform::Behaviour {
 public:
  float TimeToActivate = 0.0f;
  float t = 0.0f;
  /// The burst, carrying GrenadeRange on itself or a child.
  platform::Ref<platform::GameObject> explosion;
  float damage = 0.0f;

  void Update() override;
};

#pragma once
#include "platform/core/Engine.h"

namespace platform {
class ReflectionProbe;
}

/// Re-renders one reflection probe on a timer of game time instead of every frame.
class ReflectionProbeController : public platform::Behaviour {
 public:
  /// The probe to render; the one on this object when left empty.
  platform::Ref<platform::ReflectionProbe> reflectionProbe;
  float updateInterval = 0.16f;
  float timeSinceLastUpdate = 0.0f;

  void Start() override;
  void Update() override;
};

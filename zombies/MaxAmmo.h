#pragma once
#include "platform/core/Engine.h"

/// A dropped power-up. For now only its 30 s lifetime while nobody takes it; the pick-up itself
/// comes with the power-ups.
class MaxAmmo : public platform::Behaviour {
 public:
  /// Seconds since the drop while nobody took it.
  float timeToActivate = 0.0f;
  /// Taken.
  bool activated = false;

  /// Counts the time untaken and removes the pick-up at 30 s.
  void Update() override;
};

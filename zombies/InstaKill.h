#pragma once
#include "platform/core/Engine.h"

/// A dropped power-up. For now only its 30 s lifetime while nobody takes it; the pick-up itself
/// comes with the power-ups.
class InstaKill : public platform::Behaviour {
 public:
  float timeToActivate = 0.0f;
  bool activated = false;

  void Update() override;
};

#pragma once
#include "platform/core/Engine.h"

/// Removes its own object `time` seconds after its first physics step (decals, impacts, effects).
class destraoyer : public platform::Behaviour {
 public:
  /// Seconds from the first physics step to the removal.
  float time = 0.0f;

  /// Asks for the removal on the first step.
  void FixedUpdate() override;

 private:
  // The removal is asked for once: the engine keeps every request, the first one wins anyway.
  bool requested_ = false;
};

#pragma once
#include "platform/core/Engine.h"

/// Logs at start how many lights lie below its object (descendants only).
class CountLightsInChildren : public platform::Behaviour {
 public:
  int lightCount = 0;

  void Start() override;
};

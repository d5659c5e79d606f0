#pragma once
#include "platform/core/Engine.h"

/// Logs, when it starts, how many scene objects are active.
class SceneObjectCounter : public platform::Behaviour {
 public:
  void Start() override;
};

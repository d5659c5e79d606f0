#pragma once
#include <vector>

#include "platform/core/Engine.h"

/// A player-area gate that owns a group of spawn points. For now only what the round spawner
/// reads; the trigger volume and its door come with the spawn gates.
class SpawnActivator : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::GameObject>> spawnPoint;
  bool transformEnabled = false;
};

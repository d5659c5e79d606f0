#pragma once
#include <vector>

#include "platform/core/Engine.h"

/// A player-area gate that owns a group of spawn points. For now only what the round spawner
/// reads; the trigger volume and its door come with the spawn gates.
class SpawnActivator : public platform::Behaviour {
 public:
  /// The gate's spawn points.
  std::vector<platform::Ref<platform::GameObject>> spawnPoint;
  /// The player is inside and the gate is open.
  bool transformEnabled = false;
};

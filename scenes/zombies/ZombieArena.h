#pragma once
#include <vector>

#include "platform/core/Engine.h"
#include "scenes/common/PlayerRig.h"
#include "scenes/zombies/ZombieTemplates.h"
#include "zombies/Spawneador.h"

class SpawnActivator;

namespace scenes {

/// A walled 40 x 40 m yard with the player in the middle, four spawn points in the corners owned
/// by one open gate, the round spawner "Spawner" and the four zombie kinds; the main zombie waits
/// in a closed pen outside the yard.
struct ZombieArena {
  /// The assembled player.
  PlayerRig rig;
  /// The round spawner on "Spawner".
  Spawneador* spawner = nullptr;
  /// The one gate, open, owning every spawn point.
  SpawnActivator* gate = nullptr;
  /// The four kinds.
  ZombieTemplates zombies;
  /// The guns' decals and effects.
  ImpactTemplates impacts;
  /// The corner spawn points.
  std::vector<platform::GameObject*> spawnPoints;
};

/// Builds the yard into the scene being built.
ZombieArena BuildZombieTestArena(platform::Engine& engine,
                                 Spawneador::SceneDifficult difficulty = Spawneador::Medium);

/// Registers the yard as the scene "ZombieArena"; the last build is written to out when given.
void RegisterZombieArena(platform::Engine& engine, Spawneador::SceneDifficult difficulty,
                         ZombieArena* out = nullptr);

}  // namespace scenes

#pragma once
#include <vector>

#include "scenes/common/PlayerRig.h"
#include "scenes/skycity/SkyCityShop.h"
#include "scenes/zombies/ZombieTemplates.h"

class SpawnActivator;
class Spawneador;

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace scenes {

/// Scene name of the first map.
inline constexpr const char* kSkyCity = "UFPS_SkyCity";

/// What the map builder made, for the scene checker and the scenario tests.
struct SkyCityObjects {
  PlayerRig rig;
  /// Static level geometry (walls, floors, cover), every piece with a BoxCollider.
  std::vector<platform::GameObject*> solids;
  /// Spawn points of every area, area by area.
  std::vector<platform::GameObject*> spawnPoints;
  /// The spawn gates, one per area (each on its area's trigger volume), the start area first.
  std::vector<SpawnActivator*> gates;
  /// The round spawner "Spawner".
  Spawneador* spawner = nullptr;
  /// The main zombie "Zombie_Fixed" and the other kinds' templates.
  ZombieTemplates zombies;
  /// The stations, doors and the guns they sell.
  SkyCityShop shop;
};

/// Builds the rooftops map "UFPS_SkyCity" into the engine's current scene.
SkyCityObjects BuildSkyCity(platform::Engine& engine);

/// Registers "UFPS_SkyCity" with the scene registry.
void RegisterSkyCity(platform::Engine& engine);

}  // namespace scenes

#pragma once
#include <vector>

#include "scenes/common/PlayerRig.h"
#include "scenes/common/Quest.h"
#include "scenes/common/Stations.h"
#include "scenes/zombies/ZombieTemplates.h"

class SpawnActivator;
class Spawneador;
class Spawner2;
class puerta;

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace scenes {

/// Scene name of the second map.
inline constexpr const char* kHangar = "Map_v2";

/// What the hangar builder made, for the scene checker, the scenario tests and the shop's stations.
struct HangarObjects {
  PlayerRig rig;
  /// Static level geometry, every piece with a BoxCollider.
  std::vector<platform::GameObject*> solids;
  std::vector<platform::GameObject*> spawnPoints;
  /// The spawn gates, one per area, the hall first.
  std::vector<SpawnActivator*> gates;
  /// The doors for sale ("Door_Workshop_A" ...), pair by pair in kDoorPairs order.
  std::vector<puerta*> doors;
  /// The extra spawner's spawn points ("ExtraSpawnPoint_1", "ExtraSpawnPoint_2").
  std::vector<platform::GameObject*> extraSpawnPoints;
  Spawneador* spawner = nullptr;
  /// The shop's stations at hangar::kShop.
  ShopStations shop;
  /// The extra spawner the ritual's guard starts.
  Spawner2* extraSpawner = nullptr;
  ZombieTemplates zombies;
  QuestObjects quest;
};

/// Builds the hangar map "Map_v2" into the engine's current scene.
HangarObjects BuildHangar(platform::Engine& engine);

/// Registers "Map_v2" with the scene registry.
void RegisterHangar(platform::Engine& engine);

}  // namespace scenes

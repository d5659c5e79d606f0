#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/zombies/ZombieTemplates.h"
#include "zombies/SpawnActivator.h"

class Spawneador;

namespace scenes {

struct PlayerRig;

/// A spawn point at a world position, facing the map's middle (the origin), so a zombie steps in
/// toward the player.
platform::GameObject* MakeSpawnPoint(platform::Engine& e, platform::Transform* parent, const std::string& name,
                                     platform::Vector3 at);

/// Every area's spawn gate (a trigger volume "Gate_<name>" with its SpawnActivator, on the layer
/// shots pass through) and its spawn points "SpawnPoint_<name>_<n>", in the order given. Areas is any
/// sequence of designs with name, gateCenter, gateSize and spawns.
template <class Areas>
void BuildAreas(platform::Engine& e, const Areas& areas, std::vector<SpawnActivator*>& gates,
                std::vector<platform::GameObject*>& points) {
  platform::GameObject* root = e.CreateGameObject("Areas");
  for (const auto& area : areas) {
    platform::GameObject* gate = e.CreateGameObject(std::string("Gate_") + area.name, &root->transform);
    gate->SetLayer(platform::Layers::IgnoreRaycast);
    gate->transform.SetPosition(area.gateCenter);
    auto* box = gate->AddComponent<platform::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(area.gateSize);
    auto* activator = gate->AddComponent<SpawnActivator>();
    gates.push_back(activator);
    int n = 1;
    for (platform::Vector3 at : area.spawns) {
      platform::GameObject* point = MakeSpawnPoint(
          e, &gate->transform, std::string("SpawnPoint_") + area.name + "_" + std::to_string(n++), at);
      activator->spawnPoint.emplace_back(point);
      points.push_back(point);
    }
  }
}

/// The closed box the main zombie waits in, out of sight, out of every shot's way and off the
/// navigation surface, so the main zombie stays where it is.
void BuildZombiePen(platform::Engine& e, platform::Vector3 at);

/// A map's round values.
struct RoundDesign {
  float spawnTime = 0.0f;
  float spawnTimeRandom = 0.0f;
  int firstRound = 1;
  int firstQuota = 6;
  /// Where the main zombie waits (BuildZombiePen's box).
  platform::Vector3 pen;
  /// The round's start and end sounds.
  platform::AudioClipPtr start, end;
};

/// The round spawner "Spawner" over the map's spawn points and gates (the start area's gate first),
/// the zombie templates with their power-ups, and the impact templates on the rig's guns.
Spawneador* BuildRounds(platform::Engine& e, PlayerRig& rig, const RoundDesign& design,
                        const std::vector<platform::GameObject*>& points, const std::vector<SpawnActivator*>& gates,
                        ZombieTemplates& zombies);

}  // namespace scenes

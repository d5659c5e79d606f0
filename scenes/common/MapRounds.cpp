#include "scenes/common/MapRounds.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "scenes/common/PlayerRig.h"
#include "weapons/Aimbot.h"
#include "weapons/Shooter.h"
#include "zombies/Enemy.h"
#include "zombies/Spawneador.h"

using namespace platform;

namespace scenes {

GameObject* MakeSpawnPoint(Engine& e, Transform* parent, const std::string& name, Vector3 at) {
  GameObject* go = e.CreateGameObject(name, parent);
  go->transform.SetPosition(at);
  // Height is left out so the point stays upright: from (3, 2, 4) the direction is (-3, 0, -4),
  // normalized to (-0.6, 0, -0.8).
  Vector3 in{-at.x, 0, -at.z};
  // Within 1 cm of the vertical axis through the origin there is no usable direction, so the
  // rotation is left alone.
  if (in.sqrMagnitude() > 1e-4f) go->transform.SetRotation(Quaternion::LookRotation(in.normalized()));
  return go;
}

void BuildZombiePen(Engine& e, Vector3 at) {
  GameObject* pen = e.CreateGameObject("ZombiePen");
  pen->transform.SetPosition(at);
  auto wall = [&](Vector3 c, Vector3 size) {
    GameObject* go = e.CreateGameObject("PenWall", &pen->transform);
    go->SetTag("Enviroment");
    // Off the navigation surface: the main zombie has nowhere to walk, so it never leaves its pen
    // (it is the low kind's template, and every copy's source of links).
    go->SetLayer(Layers::IgnoreRaycast);
    go->transform.SetLocalPosition(c);
    go->AddComponent<BoxCollider>()->SetSize(size);
  };
  wall({0, -0.5f, 0}, {4, 1, 4});
  wall({0, 3.5f, 0}, {4, 1, 4});
  wall({0, 1.5f, 2.25f}, {4.5f, 3, 0.5f});
  wall({0, 1.5f, -2.25f}, {4.5f, 3, 0.5f});
  wall({2.25f, 1.5f, 0}, {0.5f, 3, 4});
  wall({-2.25f, 1.5f, 0}, {0.5f, 3, 4});
}

Spawneador* BuildRounds(Engine& e, PlayerRig& rig, const RoundDesign& design, const std::vector<GameObject*>& points,
                        const std::vector<SpawnActivator*>& gates, ZombieTemplates& zombies) {
  // Dead bodies neither block the player nor stop each other falling to the floor.
  e.Service<Physics>().IgnoreLayerCollision(Layers::Ragdoll, Layers::Player);
  Aimbot* aim = rig.body->GetComponent<Aimbot>();

  ImpactTemplates impacts = MakeImpactTemplates(e);
  for (Shooter* gun : {rig.pistol, rig.rifle}) {
    gun->hole = impacts.hole;
    gun->glassHole = impacts.glassHole;
    gun->enemyImpact = impacts.enemyImpact;
  }

  GameObject* spawnerObject = e.CreateGameObject("Spawner");
  // The round's start and end jingles are the maps' music.
  auto* jingles = spawnerObject->AddComponent<AudioSource>();
  jingles->volume = 0.8f;
  jingles->group = AudioGroup::Music;
  auto* s = spawnerObject->AddComponent<Spawneador>();
  s->levelMode = Spawneador::Easy;
  s->spawnTime = design.spawnTime;
  s->spawnTimeRandom = design.spawnTimeRandom;
  s->ronda = design.firstRound;
  s->zpr = design.firstQuota;
  s->SpawnParticle = impacts.spawnParticle;
  s->rt = rig.hud.round;
  s->zrt = rig.hud.zombiesLeft;
  if (s->rt) s->rt->text = std::to_string(design.firstRound);
  s->start = design.start;
  s->end = design.end;
  for (GameObject* point : points) s->sp.emplace_back(point);
  // The start area first: a round change reopens the first gate that holds the player.
  for (SpawnActivator* gate : gates) s->spawnActivator.emplace_back(gate);

  ZombieAssets assets = MakeZombieAssets(e);
  ZombieLinks links;
  links.player = rig.body;
  links.pl = rig.player;
  links.spawnerObject = spawnerObject;
  links.spawner = s;
  links.aimbot = aim;
  links.powerUps = MakePowerUpTemplates(e);
  zombies = MakeZombieTemplates(e, assets, links, design.pen);
  s->lowEnemy = zombies.low;
  s->mediumEnemy = zombies.medium;
  s->fastEnemy = zombies.fast;
  s->Giant = zombies.giant;
  return s;
}

}  // namespace scenes

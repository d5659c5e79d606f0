#include "scenes/runner_arena/RunnerArena.h"

#include "flow/GoogleAds.h"
#include "flow/ReflectionProbeController.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "scenes/common/PlayerRig.h"
#include "scenes/zombies/ZombieTemplates.h"
#include "weapons/Aimbot.h"
#include "weapons/Shooter.h"
#include "zombies/Enemy.h"
#include "zombies/SpawnActivator.h"
#include "zombies/Spawneador.h"

using namespace platform;

namespace scenes {

namespace {

constexpr float kHalf = 18.0f;       // half the yard's side, metres
constexpr float kWallHeight = 3.0f;  // walls the player cannot see over
// The main zombie waits in a closed pen just behind the south wall, so it is copied but never met.
// The pen sits close: a zombie that cannot reach the player has its path searched outward from
// the player until its own area is found, and that search grows with the gap.
constexpr Vector3 kPen{0.0f, 0.0f, -kHalf - 3.5f};

GameObject* Block(Engine& e, const char* name, Vector3 centre, Vector3 size, const MaterialPtr& mat) {
  GameObject* go = e.CreateGameObject(name);
  go->SetTag("Enviroment");
  go->transform.SetPosition(centre);
  go->transform.SetLocalScale(size);
  go->AddComponent<BoxCollider>();
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetPrimitive(PrimitiveType::Box);
  r->material = mat;
  return go;
}

}  // namespace

void BuildRunnerArena(Engine& e) {
  const MaterialPtr ground = Material::Make("arena_ground", {0.40f, 0.42f, 0.38f, 1}, TextureKind::Checker, 0.5f);
  const MaterialPtr wall = Material::Make("arena_wall", {0.62f, 0.44f, 0.34f, 1}, TextureKind::Bricks, 2.0f);
  const MaterialPtr crate = Material::Make("arena_crate", {0.55f, 0.40f, 0.22f, 1}, TextureKind::Stripes, 4.0f);

  Block(e, "Ground", {0, -0.5f, 0}, {2 * kHalf + 2, 1, 2 * kHalf + 2}, ground);
  Block(e, "WallNorth", {0, kWallHeight / 2, kHalf + 0.5f}, {2 * kHalf + 2, kWallHeight, 1}, wall);
  Block(e, "WallSouth", {0, kWallHeight / 2, -kHalf - 0.5f}, {2 * kHalf + 2, kWallHeight, 1}, wall);
  Block(e, "WallEast", {kHalf + 0.5f, kWallHeight / 2, 0}, {1, kWallHeight, 2 * kHalf}, wall);
  Block(e, "WallWest", {-kHalf - 0.5f, kWallHeight / 2, 0}, {1, kWallHeight, 2 * kHalf}, wall);
  // Cover that breaks the lines of sight and makes the zombies walk round.
  const Vector3 crates[] = {{6, 0.6f, 5},   {-7, 0.6f, 4},  {4, 0.6f, -8},
                            {-5, 0.6f, -6}, {11, 0.6f, -2}, {-11, 0.6f, 10}};
  for (const Vector3& c : crates) Block(e, "Crate", c, {1.6f, 1.2f, 1.6f}, crate);
  Block(e, "Pillar", {0, 1.5f, 9}, {1.2f, 3, 1.2f}, wall);

  // The pen: its own floor, walled in on three sides and by the yard's wall on the fourth.
  Block(e, "PenFloor", kPen + Vector3{0, -0.5f, 0.1f}, {5, 1, 4.8f}, ground);
  Block(e, "PenWall", kPen + Vector3{0, kWallHeight / 2, -2.5f}, {5, kWallHeight, 0.5f}, wall);
  Block(e, "PenWall", kPen + Vector3{2.5f, kWallHeight / 2, 0}, {0.5f, kWallHeight, 5.0f}, wall);
  Block(e, "PenWall", kPen + Vector3{-2.5f, kWallHeight / 2, 0}, {0.5f, kWallHeight, 5.0f}, wall);
  // Dead bodies neither block the player nor trip him.
  e.Service<Physics>().IgnoreLayerCollision(Layers::Ragdoll, Layers::Player);

  GameObject* sun = e.CreateGameObject("Sun");
  sun->transform.SetEulerAngles({50, 30, 0});
  sun->AddComponent<Light>();
  // Glossy metal (the held guns) mirrors its surroundings, as on the maps; without a probe it shows
  // only its own near-black paint. The yard's walls never change: a slow refresh serves.
  GameObject* probe = e.CreateGameObject("ReflectionProbe");
  probe->transform.SetPosition({0, 1.5f, 0});
  probe->AddComponent<ReflectionProbe>()->size = {2 * kHalf + 2, 2 * kWallHeight, 2 * kHalf + 2};
  probe->AddComponent<ReflectionProbeController>()->updateInterval = 1.0f;

  PlayerRig rig = BuildPlayer(e, {0, 0.05f, 0}, 0.0f);
  // The advertising controller the death camera finds; with it the advert revival is on offer.
  e.CreateGameObject("ad")->AddComponent<GoogleAds>();
  rig.player->hasAdChance = true;
  rig.camera->gameObject->AddComponent<AudioListener>();
  Aimbot* aim = rig.body->GetComponent<Aimbot>();

  const ImpactTemplates impacts = MakeImpactTemplates(e);
  for (Shooter* gun : {rig.pistol, rig.rifle}) {
    gun->hole = impacts.hole;
    gun->glassHole = impacts.glassHole;
    gun->enemyImpact = impacts.enemyImpact;
  }

  GameObject* spawnerObject = e.CreateGameObject("Spawner");
  spawnerObject->AddComponent<AudioSource>()->volume = 0.8f;
  auto* spawner = spawnerObject->AddComponent<Spawneador>();
  spawner->levelMode = Spawneador::Medium;
  spawner->spawnTime = 2.5f;
  spawner->spawnTimeRandom = 3.0f;
  spawner->ronda = 1;
  spawner->zpr = 5;
  spawner->SpawnParticle = impacts.spawnParticle;
  spawner->rt = rig.hud.round;
  spawner->zrt = rig.hud.zombiesLeft;
  rig.hud.round->text = "1";
  spawner->start = SoundSynth::Kept("arena_start", [&] {
    return SoundSynth::Sweep(220.0f, 110.0f, 1.5f, SoundSynth::Wave::Triangle).Normalize(0.6f);
  });
  spawner->end = SoundSynth::Kept(
      "arena_end", [&] { return SoundSynth::Tone(98.0f, 1.5f, SoundSynth::Wave::Triangle).Normalize(0.6f); });

  // Six spawn points along the walls, all owned by one gate the player stands in.
  auto* gate = e.CreateGameObject("Yard")->AddComponent<SpawnActivator>();
  gate->transformEnabled = true;
  const float c = kHalf - 2.0f;
  const Vector3 points[] = {{-c, 0, -c}, {c, 0, -c}, {-c, 0, c}, {c, 0, c}, {0, 0, -c}, {-c, 0, 0}};
  for (const Vector3& at : points) {
    GameObject* point = e.CreateGameObject("SpawnPoint");
    point->transform.SetPosition(at);
    point->transform.SetRotation(Quaternion::LookRotation(Vector3{-at.x, 0, -at.z}));
    spawner->sp.emplace_back(point);
    gate->spawnPoint.emplace_back(point);
  }
  spawner->spawnActivator.emplace_back(gate);

  ZombieLinks links;
  links.player = rig.body;
  links.pl = rig.player;
  links.spawnerObject = spawnerObject;
  links.spawner = spawner;
  links.aimbot = aim;
  links.powerUps = MakePowerUpTemplates(e);
  const ZombieTemplates zombies = MakeZombieTemplates(e, MakeZombieAssets(e), links, kPen);
  spawner->lowEnemy = zombies.low;
  spawner->mediumEnemy = zombies.medium;
  spawner->fastEnemy = zombies.fast;
  spawner->Giant = zombies.giant;
  // The walkable surface builds itself from the colliders on the first path query, once they are
  // registered (they are not yet while the scene is being built).
}

void RegisterRunnerArena(Engine& engine) { engine.scenes.Register(kRunnerArena, BuildRunnerArena); }

}  // namespace scenes

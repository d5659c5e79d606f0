/*
 * Builds a walled 40 x 40 m test arena with a player, a round spawner, one gate and four spawn
 * points, and keeps the zombie templates in a separate pen. The order follows the data: the player
 * rig supplies the HUD texts, guns and aimbot, the impact templates go to the guns and the
 * spawner, and the zombie templates come last because their links need the player and the spawner.
 * The finished templates are then handed back to the spawner.
 */
#include "scenes/zombies/ZombieArena.h"

#include "flow/GoogleAds.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "weapons/Aimbot.h"
#include "weapons/Shooter.h"
#include "zombies/Enemy.h"
#include "zombies/SpawnActivator.h"

using namespace platform;

namespace scenes {

namespace {

// Half the inner edge length, separate from the rooftop map's constant of the same name.
constexpr float kHalf = 20.0f;
// The pen's near wall starts at z 67.5 and the arena's wall ends at 20.5, so 47 m lie between
// them.
constexpr Vector3 kPen{0.0f, 0.0f, 70.0f};

// The size goes to the collider on the unscaled root and to the scale of a child that holds only
// the mesh. Scaling the root as well would apply the size twice.
GameObject* Slab(Engine& e, const char* name, Vector3 centre, Vector3 size, Color color) {
  GameObject* go = e.CreateGameObject(name);
  go->SetTag("Enviroment");
  go->transform.SetPosition(centre);
  go->AddComponent<BoxCollider>()->SetSize(size);
  GameObject* mesh = e.CreateGameObject("Mesh", &go->transform);
  mesh->transform.SetLocalScale(size);
  auto* r = mesh->AddComponent<MeshRenderer>();
  r->SetPrimitive(PrimitiveType::Box);
  r->material = Material::Make(name, color, TextureKind::Noise, 0.5f);
  return go;
}

// The centre is at floor level and half is measured to the inner faces. The two z walls are longer
// by both thicknesses so they close the corners without overlapping the x walls: for half 20 they
// are 41 m long, the others 40 m.
void Walls(Engine& e, Vector3 centre, float half, float height, Color color) {
  const float t = 0.5f;
  Slab(e, "Wall", centre + Vector3{0, height / 2, half + t / 2}, {2 * half + 2 * t, height, t}, color);
  Slab(e, "Wall", centre + Vector3{0, height / 2, -half - t / 2}, {2 * half + 2 * t, height, t}, color);
  Slab(e, "Wall", centre + Vector3{half + t / 2, height / 2, 0}, {t, height, 2 * half}, color);
  Slab(e, "Wall", centre + Vector3{-half - t / 2, height / 2, 0}, {t, height, 2 * half}, color);
}

}  // namespace

ZombieArena BuildZombieTestArena(Engine& engine, Spawneador::SceneDifficult difficulty) {
  ZombieArena a;
  const Color ground{0.33f, 0.31f, 0.27f, 1.0f};
  const Color brick{0.45f, 0.36f, 0.30f, 1.0f};
  // One metre thick and centred at -0.5, so the walking surface is at y 0.
  Slab(engine, "Floor", {0, -0.5f, 0}, {2 * kHalf, 1, 2 * kHalf}, ground);
  Walls(engine, {}, kHalf, 3.0f, brick);
  // The main zombie's pen: its own floor, walled in and out of every ray's reach.
  Slab(engine, "PenFloor", kPen + Vector3{0, -0.5f, 0}, {4, 1, 4}, ground);
  // Half of 2 matches the 4 x 4 m pen floor, so the walls stand just outside its edge.
  Walls(engine, kPen, 2.0f, 3.0f, brick);
  GameObject* sun = engine.CreateGameObject("Sun");
  sun->transform.SetRotation(Quaternion::Euler(50.0f, -30.0f, 0.0f));
  sun->AddComponent<Light>()->intensity = 1.1f;
  // Dead bodies neither block the player nor each other's fall into the floor.
  engine.Service<Physics>().IgnoreLayerCollision(Layers::Ragdoll, Layers::Player);

  a.rig = BuildPlayer(engine, {0, 0, 0}, 0.0f);
  // The advertising controller the death camera finds; with it the advert revival is on offer.
  engine.CreateGameObject("ad")->AddComponent<GoogleAds>();
  a.rig.player->hasAdChance = true;
  Aimbot* aim = a.rig.body->GetComponent<Aimbot>();

  a.impacts = MakeImpactTemplates(engine);
  // Either gun may be missing from the rig, in which case it is skipped.
  for (Shooter* gun : {a.rig.pistol, a.rig.rifle}) {
    if (!gun) continue;
    gun->hole = a.impacts.hole;
    gun->glassHole = a.impacts.glassHole;
    gun->enemyImpact = a.impacts.enemyImpact;
  }

  GameObject* spawnerObject = engine.CreateGameObject("Spawner");
  auto* source = spawnerObject->AddComponent<AudioSource>();
  source->volume = 0.8f;
  a.spawner = spawnerObject->AddComponent<Spawneador>();
  Spawneador& s = *a.spawner;
  s.levelMode = difficulty;
  s.spawnTime = 2.5f;
  s.spawnTimeRandom = 3.0f;
  s.ronda = 1;
  s.zpr = 5;
  s.SpawnParticle = a.impacts.spawnParticle;
  s.rt = a.rig.hud.round;
  s.zrt = a.rig.hud.zombiesLeft;
  // The round label is set by hand to match the starting round; the rig may have no such text.
  if (s.rt) s.rt->text = "1";
  // A sweep falling one octave, from 220 to 110 Hz, over a steady 55 Hz tone of the same two
  // seconds.
  s.start = SoundSynth::Kept("round_start", [&] {
    return SoundSynth::Sweep(220.0f, 110.0f, 2.0f, SoundSynth::Wave::Triangle)
        .Mix(SoundSynth::Tone(55.0f, 2.0f, SoundSynth::Wave::Sine, 0.6f))
        .Envelope({0.3f, 0.4f, 0.7f, 0.8f})
        .Normalize(0.7f);
  });
  // Two notes in sequence, 1.2 s and then a lower one of 1.8 s, three seconds together.
  s.end = SoundSynth::Kept("round_end", [&] {
    return SoundSynth::Tone(110.0f, 1.2f, SoundSynth::Wave::Triangle)
        .Append(SoundSynth::Tone(82.4f, 1.8f, SoundSynth::Wave::Triangle))
        .Envelope({0.05f, 0.3f, 0.6f, 0.9f})
        .Normalize(0.7f);
  });

  GameObject* gateObject = engine.CreateGameObject("Yard");
  a.gate = gateObject->AddComponent<SpawnActivator>();
  a.gate->transformEnabled = true;
  // Puts the spawn points at 17 m on both axes, 3 m inside the walls.
  const float c = kHalf - 3.0f;
  for (Vector3 at : {Vector3{-c, 0, -c}, Vector3{c, 0, -c}, Vector3{-c, 0, c}, Vector3{c, 0, c}}) {
    GameObject* point = engine.CreateGameObject("SpawnPoint");
    point->transform.SetPosition(at);
    // Each point faces the middle, where the player starts: from (-17, 0, -17) the direction is
    // (17, 0, 17). The y of 0 keeps it level.
    point->transform.SetRotation(Quaternion::LookRotation(Vector3{-at.x, 0, -at.z}));
    a.spawnPoints.push_back(point);
    // The same object is listed with the spawner, the gate and the result, so moving it affects
    // all three.
    s.sp.emplace_back(point);
    a.gate->spawnPoint.emplace_back(point);
  }
  s.spawnActivator.emplace_back(a.gate);

  ZombieAssets assets = MakeZombieAssets(engine);
  // Everything the templates refer to must be filled in before MakeZombieTemplates receives the
  // links.
  ZombieLinks links;
  links.player = a.rig.body;
  links.pl = a.rig.player;
  links.spawnerObject = spawnerObject;
  links.spawner = a.spawner;
  links.aimbot = aim;
  links.powerUps = MakePowerUpTemplates(engine);
  a.zombies = MakeZombieTemplates(engine, assets, links, kPen);
  s.lowEnemy = a.zombies.low;
  s.mediumEnemy = a.zombies.medium;
  s.fastEnemy = a.zombies.fast;
  s.Giant = a.zombies.giant;
  return a;
}

// The builder keeps the raw out pointer, so its target must outlive the registration. Each build
// overwrites it with the new scene's pointers; with null the result is dropped, while the scene is
// still built.
void RegisterZombieArena(Engine& engine, Spawneador::SceneDifficult difficulty, ZombieArena* out) {
  engine.scenes.Register("ZombieArena", [difficulty, out](Engine& e) {
    ZombieArena built = BuildZombieTestArena(e, difficulty);
    if (out) *out = built;
  });
}

}  // namespace scenes

#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/ui/Color.h"

class Aimbot;
class Enemy;
class Player;
class Spawneador;

namespace scenes {

/// The designer values of one zombie kind.
struct ZombieDesign {
  /// Object name of the kind.
  std::string name;
  /// Uniform scale of the root; 1.7 or more makes a big zombie.
  float scale = 1.0f;
  /// Enemy.velocidad and the agent's speed, m/s.
  float velocidad = 1.7f;
  /// Enemy.ataque: health one hit takes.
  int ataque = 25;
  /// Enemy.distanciaAtaque, m.
  float distanciaAtaque = 2.4f;
  /// Enemy.distanciaMinimaAtaque, m.
  float distanciaMinimaAtaque = 1.6f;
  /// Enemy.anguloVision, degrees.
  float anguloVision = 50.0f;
  /// Enemy.timeToDestroy, seconds.
  float timeToDestroy = 6.0f;
  /// Head and arms colour.
  platform::Color skin{0.42f, 0.55f, 0.38f, 1.0f};
  /// Body and legs colour.
  platform::Color clothes{0.30f, 0.26f, 0.22f, 1.0f};
};

/// The four kinds: low (the main zombie), medium, fast and giant.
const ZombieDesign& LowZombie();
const ZombieDesign& MediumZombie();
const ZombieDesign& FastZombie();
const ZombieDesign& GiantZombie();

/// Assets every zombie shares: the animation controller, sounds and the knife's blood burst.
struct ZombieAssets {
  /// The zombie state machine.
  platform::AnimatorControllerPtr controller;
  /// Groan while walking.
  platform::AudioClipPtr walk;
  /// Kept for the Enemy field of that name.
  platform::AudioClipPtr run;
  /// A big zombie's death cry.
  platform::AudioClipPtr death;
  /// Growls drawn per swing.
  std::vector<platform::AudioClipPtr> attackSounds;
  /// Blood burst template.
  platform::GameObject* blood = nullptr;
};

/// The state machine: walks "Walk1".."Walk5", attacks "ataque1".."ataque4", death "isDead", with the
/// hooks of Events at their frames (StartWalk on entering a walk; Stop, AttackSoundVoid, Attack at
/// the hit frame and ResetSpeed in each attack; FirstDeadEvent and DeadEvent in the death).
platform::AnimatorControllerPtr MakeZombieController();
/// Synthesized sounds and the blood template.
ZombieAssets MakeZombieAssets(platform::Engine& engine);

/// Builds one zombie: root tagged "TargetFollow" (Enemy, AudioSource, NavMeshAgent and a solid
/// capsule that Events switches off at death), the animated model (Animator, Events) with ragdoll
/// limbs tagged "Ragdoll", a head sphere and a body box tagged "Enemy" (both with GetDamage; the
/// body's is bodyGet): the sphere on the head bone, the box on the hips from the feet to the
/// shoulders. A template stays outside the scene.
Enemy* BuildZombie(platform::Engine& engine, const ZombieDesign& design, const ZombieAssets& assets,
                   bool asTemplate, platform::Vector3 position = {});

/// What the main zombie holds for every copy.
struct ZombieLinks {
  /// The player's object (target).
  platform::GameObject* player = nullptr;
  /// The player's record.
  Player* pl = nullptr;
  /// The object "Spawner".
  platform::GameObject* spawnerObject = nullptr;
  /// Its round spawner.
  Spawneador* spawner = nullptr;
  /// The player's aim assist.
  Aimbot* aimbot = nullptr;
  /// Drop slots 0, 1, 2.
  std::array<platform::GameObject*, 3> powerUps{};
  /// Health of the first round.
  float vidaPrivada = 150.0f;
};

/// The zombies of a map.
struct ZombieTemplates {
  /// The main zombie "Zombie_Fixed".
  Enemy* low = nullptr;
  /// Medium template.
  Enemy* medium = nullptr;
  /// Fast template.
  Enemy* fast = nullptr;
  /// Giant template (scale 1.8).
  Enemy* giant = nullptr;
};

/// The main zombie "Zombie_Fixed" (a live scene object placed at `pen`, the low template) and the
/// medium, fast and giant templates, all linked to the scene.
ZombieTemplates MakeZombieTemplates(platform::Engine& engine, const ZombieAssets& assets, const ZombieLinks& links,
                                    platform::Vector3 pen);

/// The gun's decals and effects; each copy removes itself after a while.
struct ImpactTemplates {
  /// Bullet hole on level geometry and the sphere (20 s).
  platform::GameObject* hole = nullptr;
  /// Hole in glass (20 s).
  platform::GameObject* glassHole = nullptr;
  /// Hit on a zombie or a ragdoll (0.6 s).
  platform::GameObject* enemyImpact = nullptr;
  /// Dust where a zombie appears (1.5 s).
  platform::GameObject* spawnParticle = nullptr;
};
ImpactTemplates MakeImpactTemplates(platform::Engine& engine);

/// Drop slots 0, 1 and 2: insta-kill, max ammo, bomb.
std::array<platform::GameObject*, 3> MakePowerUpTemplates(platform::Engine& engine);

}  // namespace scenes

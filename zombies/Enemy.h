#pragma once
#include <array>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

namespace platform {
class Animator;
class AudioSource;
class Collider;
class NavMeshAgent;
}  // namespace platform

class Aimbot;
class GetDamage;
class Player;
class Spawneador;

/// The zombie record on every zombie's root: chase, attack decision, health and death.
class Enemy : public platform::Behaviour {
 public:
  /// Keeps its own links and health; clear: loads them from "Zombie_Fixed" at start.
  bool principal = false;
  /// The main zombie's object, found at start.
  platform::Ref<platform::GameObject> targetEnemy;
  /// The main zombie's record the links and health came from.
  platform::Ref<Enemy> mainEnemyLoaddata;
  /// The player's aim assist whose zombie list this zombie refreshes.
  platform::Ref<Aimbot> aimbot;
  /// The chase and attack target (the player's object).
  platform::Ref<platform::GameObject> objetivo;
  /// Walking speed given to the agent; each kind has its own.
  float velocidad = 0.0f;
  /// Current health; the zombie steers and attacks only above 0.
  float vida = 0.0f;
  /// The round's stored health (insta-kill end, round raise).
  float vidaPrivada = 0.0f;
  /// Moves the zombie over the navigation surface.
  platform::Ref<platform::NavMeshAgent> IA;
  /// The hit zone on which every hit on this zombie is settled.
  platform::Ref<GetDamage> bodyGet;
  /// The player's object; only tested for presence.
  platform::Ref<platform::GameObject> player;
  /// The player's record: health, points, kills.
  platform::Ref<Player> pl;
  /// Power-up templates of drop slots 0, 1 and 2.
  std::array<platform::Ref<platform::GameObject>, 3> powerUps;
  /// Health one landed attack takes from the player.
  int ataque = 0;
  /// The round spawner's object (loaded, not read).
  platform::Ref<platform::GameObject> spawner;
  /// The round spawner whose counters a death lowers.
  platform::Ref<Spawneador> s;
  /// The zombie's own audio source, found at start.
  platform::Ref<platform::AudioSource> asc;
  /// Not played.
  platform::AudioClipPtr run;
  /// Groan played from the start.
  platform::AudioClipPtr walk;
  /// Played when a big zombie dies.
  platform::AudioClipPtr death;
  /// Dead: set once by Dead.
  bool d = false;
  /// A head hit waits to be settled.
  bool chead = false;
  /// A body hit (or blast, or grenade) waits to be settled.
  bool cbody = false;
  /// An attack animation is under way.
  bool Attack = false;
  /// Receives the walk, attack and death triggers.
  platform::Ref<platform::Animator> ZombieAnimator;
  /// Not used by the behaviour.
  float tiempoEntreAtaques = 0.6f;
  /// An attack starts only nearer than this.
  float distanciaAtaque = 0.0f;
  /// The head collider (for the level designer; not used by the behaviour).
  platform::Ref<platform::Collider> head;
  /// The body collider (for the level designer; not used by the behaviour).
  platform::Ref<platform::Collider> body;
  /// Re-path countdown, seconds.
  float st = 2.0f;
  /// First-attack countdown, seconds.
  float at = 2.2f;
  /// Blood burst template for the simple raycast gun.
  platform::Ref<platform::GameObject> blood;
  /// Reach: an attack starts, and later lands, only this near.
  float distanciaMinimaAtaque = 0.0f;
  /// Sight angle in degrees: an attack starts only with the target less than this off the facing.
  float anguloVision = 0.0f;
  /// Seconds from death to removal.
  float timeToDestroy = 0.0f;
  /// The last power-up draw.
  int randomPowerUp = 0;
  /// Degrees between facing and target at the last re-path.
  float anguloAlJugador = 0.0f;
  /// Target minus own position at the last re-path.
  platform::Vector3 direccionAlJugador;
  /// Walk variant 0..4.
  int n_walk = 0;
  /// Attack variant 0..3.
  int n_attack = 0;
  /// The walk trigger in use ("Walk1".."Walk5").
  std::string triggerName;
  /// The attack trigger in use ("ataque1".."ataque4").
  std::string attackTriggerName;

  /// A copy is a new zombie: its countdowns start again, whatever the live main zombie it was
  /// copied from has already counted down.
  void Awake() override;
  /// Loads from the main zombie unless principal, starts the groan, draws the variants.
  void Start() override;
  /// Countdowns, then (while alive) the attack check and the re-path.
  void FixedUpdate() override;

  /// Kills the zombie once: death trigger, round counters, power-up draw, timed removal. A zombie
  /// killed before its start takes its links first, so its death counts all the same.
  void Dead();
  /// Takes the links every copy needs (target, spawner, player, aim assist) from the main zombie,
  /// once; without a main zombie, from the scene's round spawner and player. The principal keeps
  /// its own. Start calls it, and so does an earlier settlement or death.
  void LoadLinks();
  /// Starts an attack when the timer, reach, sight angle and the player's health allow it.
  void CheckAttack();

 private:
  bool linked_ = false;
  void Control();
  void DropPowerUp(int slot, platform::Vector3 at, bool zombieRotation);
  void RefreshAimbotList();
};

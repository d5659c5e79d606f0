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
  bool principal = false;
  platform::Ref<platform::GameObject> targetEnemy;
  platform::Ref<Enemy> mainEnemyLoaddata;
  platform::Ref<Aimbot> aimbot;
  platform::Ref<platform::GameObject> objetivo;
  float velocidad = 0.0f;
  float vida = 0.0f;
  float vidaPrivada = 0.0f;
  platform::Ref<platform::NavMeshAgent> IA;
  platform::Ref<GetDamage> bodyGet;
  platform::Ref<platform::GameObject> player;
  platform::Ref<Player> pl;
  std::array<platform::Ref<platform::GameObject>, 3> powerUps;
  int ataque = 0;
  platform::Ref<platform::GameObject> spawner;
  platform::Ref<Spawneador> s;
  platform::Ref<platform::AudioSource> asc;
  platform::AudioClipPtr run;
  platform::AudioClipPtr walk;
  platform::AudioClipPtr death;
  bool d = false;
  bool chead = false;
  bool cbody = false;
  bool Attack = false;
  platform::Ref<platform::Animator> ZombieAnimator;
  float tiempoEntreAtaques = 0.6f;
  float distanciaAtaque = 0.0f;
  platform::Ref<platform::Collider> head;
  platform::Ref<platform::Collider> body;
  float st = 2.0f;
  float at = 2.2f;
  platform::Ref<platform::GameObject> blood;
  float distanciaMinimaAtaque = 0.0f;
  float anguloVision = 0.0f;
  float timeToDestroy = 0.0f;
  int randomPowerUp = 0;
  float anguloAlJugador = 0.0f;
  platform::Vector3 direccionAlJugador;
  int n_walk = 0;
  int n_attack = 0;
  std::string triggerName;
  std::string attackTriggerName;

  /// A copy is a new zombie: its countdowns start again, whatever the live main zombie it was
  /// copied from has already counted down.
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  /// Kills the zombie once: death trigger, round counters, power-up draw, timed removal.
  void Dead();
  /// Starts an attack when the timer, reach, sight angle and the player's health allow it.
  void CheckAttack();

 private:
  void Control();
  void DropPowerUp(int slot, platform::Vector3 at, bool zombieRotation);
  void RefreshAimbotList();
};

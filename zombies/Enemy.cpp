/*
 * Runs a zombie from its start to its timed removal. A copy takes its links and health from the
 * main zombie, then each physics step counts down, checks for an attack and re-paths toward the
 * target. Starting an attack only fires a trigger and sets Attack; the hooks in Events deal the
 * damage and clear the flag. Dead may come before Start, so both call LoadLinks and Start respects
 * a death already recorded in d.
 */
#include "zombies/Enemy.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "weapons/Aimbot.h"
#include "zombies/Spawneador.h"

using namespace platform;

void Enemy::Awake() {
  st = 2.0f;
  at = 2.2f;
}

void Enemy::Start() {
  if (principal) {
    engine->log.Info("Zombie principal: " + gameObject->name);
  } else {
    LoadLinks();
    // A zombie already killed (in a blast it was spawned into) keeps its death: no health back.
    if (mainEnemyLoaddata && !d) {
      vida = mainEnemyLoaddata->vida;
      vidaPrivada = mainEnemyLoaddata->vidaPrivada;
    }
    engine->log.Info("Datos cargados del zombie principal: " + gameObject->name);
  }
  asc = GetComponent<AudioSource>();
  n_walk = engine->random.Range(0, 5);
  n_attack = engine->random.Range(0, 4);
  if (asc && !d) {
    asc->clip = walk;
    asc->Play();
  }
  if (IA) IA->speed = velocidad;
  // Trigger names count from 1: a draw of 0 gives "Walk1" and a draw of 4 gives "Walk5".
  triggerName = "Walk" + std::to_string(n_walk + 1);
  attackTriggerName = "ataque" + std::to_string(n_attack + 1);
  if (player) RefreshAimbotList();
}

void Enemy::LoadLinks() {
  if (principal || linked_) return;
  // Set before the search, so later calls return at once even if nothing was found.
  linked_ = true;
  if (GameObject* main = engine->Find("Zombie_Fixed")) {
    targetEnemy = main;
    mainEnemyLoaddata = main->GetComponent<Enemy>();
  }
  if (mainEnemyLoaddata) {
    objetivo = mainEnemyLoaddata->objetivo;
    spawner = mainEnemyLoaddata->spawner;
    s = mainEnemyLoaddata->s;
    player = mainEnemyLoaddata->player;
    pl = mainEnemyLoaddata->pl;
    aimbot = mainEnemyLoaddata->aimbot;
    return;
  }
  // The main zombie is gone: the round spawner and the player are found by their own names and
  // tags, so the zombie still chases, and its death still counts.
  if (GameObject* so = engine->Find("Spawner")) {
    spawner = so;
    s = so->GetComponent<Spawneador>();
  }
  for (GameObject* go : engine->FindGameObjectsWithTag("Player")) {
    if (Player* p = go->GetComponentInParent<Player>()) {
      pl = p;
      player = p->gameObject;
      objetivo = p->gameObject;
      break;
    }
  }
}

void Enemy::FixedUpdate() {
  const float dt = engine->time.deltaTime;
  if (at > 0.0f) at -= dt;
  // A dying zombie neither steers nor attacks, even before Dead has run.
  if (vida <= 0.0f) return;
  // A re-path sets st to exactly 0.18, so the check is skipped on the next step and resumes once
  // st has dropped below that.
  if (st < 0.18f) CheckAttack();
  Control();
}

void Enemy::Control() {
  st -= engine->time.deltaTime;
  if (st > 0.0f) return;
  // Without a target st stays at or below zero, so a target set later is pathed to on the next
  // step.
  if (!objetivo) return;
  direccionAlJugador = objetivo->transform.Position() - transform->Position();
  anguloAlJugador = Vector3::Angle(transform->Forward(), direccionAlJugador.normalized());
  st = 0.18f;
  if (IA) IA->SetDestination(objetivo->transform.Position());
}

// The distance is measured afresh, but the angle is the one Control stored at the last re-path.
// Nothing here restarts the at countdown, so after the first attack only the Attack flag holds
// back the next. Both distance limits must pass, so the smaller one decides.
void Enemy::CheckAttack() {
  if (at > 0.0f || Attack) return;
  if (!objetivo) return;
  const float distance = Vector3::Distance(transform->Position(), objetivo->transform.Position());
  if (!(distance < distanciaAtaque)) return;
  if (!(anguloAlJugador < anguloVision)) return;
  if (!pl || pl->vida <= 0) return;
  if (!(distance <= distanciaMinimaAtaque)) return;
  attackTriggerName = "ataque" + std::to_string(n_attack + 1);
  engine->log.Info(attackTriggerName);
  if (ZombieAnimator) {
    ZombieAnimator->ResetTrigger(triggerName);
    ZombieAnimator->SetTrigger(attackTriggerName);
  }
  Attack = true;
}

// The slot must be 0 to 2, as the index is not checked; a slot without a template drops nothing.
void Enemy::DropPowerUp(int slot, Vector3 where, bool zombieRotation) {
  const Ref<GameObject>& tmpl = powerUps[static_cast<std::size_t>(slot)];
  if (!tmpl) return;
  engine->Instantiate(*tmpl, where, zombieRotation ? transform->Rotation() : tmpl->transform.Rotation());
}

void Enemy::RefreshAimbotList() {
  aimbot = pl ? pl->gameObject->GetComponentInChildren<Aimbot>() : nullptr;
  if (!aimbot) return;
  aimbot->enemies.clear();
  for (GameObject* go : engine->FindGameObjectsWithTag("TargetFollow")) aimbot->enemies.emplace_back(go);
}

void Enemy::Dead() {
  // Keeps a second call from lowering the round counters or dropping another power-up.
  if (d) return;
  LoadLinks();
  if (!asc) asc = GetComponent<AudioSource>();
  if (ZombieAnimator) ZombieAnimator->SetTrigger("isDead");
  const Vector3 here = transform->Position();
  const Vector3 above = here + Vector3{0.0f, 1.0f, 0.0f};
  if (IA) IA->SetEnabled(false);
  Attack = false;
  // Below 1.7 in scale a zombie lowers the round counters and drops something only by luck; a
  // bigger one leaves the counters alone, plays its death cry and draws a drop every time.
  if (transform->LocalScale().x < 1.7f) {
    if (s) {
      s->zr -= 1;
      s->zrc -= 1;
      if (s->zrt) s->zrt->text = "Zombies left: " + std::to_string(s->zr);
      // The range widens with the round while the winning numbers stay 7, 21 and 46. In round 8
      // the draw is 0 to 49, so each slot has a 1 in 50 chance; in round 20 it is 0 to 499, or 1
      // in 500.
      const int range = s->ronda < 9 ? 50 : s->ronda < 13 ? 110 : s->ronda <= 19 ? 240 : 500;
      randomPowerUp = engine->random.Range(0, range);
      if (randomPowerUp == 7) DropPowerUp(0, above, true);
      else if (randomPowerUp == 21) DropPowerUp(1, above, true);
      else if (randomPowerUp == 46) DropPowerUp(2, above, false);
    }
    if (asc) asc->SetEnabled(false);
  } else {
    if (asc) {
      // The source loops for the walking groan; the death cry is heard once.
      asc->Stop();
      asc->loop = false;
      asc->clip = death;
      asc->Play();
    }
    // The upper bound is exclusive, so this picks slot 0 or 1 and never slot 2.
    DropPowerUp(engine->random.Range(0, 2), above, true);
  }
  engine->Destroy(gameObject, timeToDestroy);
  d = true;
  if (pl) RefreshAimbotList();
}

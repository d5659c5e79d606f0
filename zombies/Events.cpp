/*
 * Carries out what the animation clips call for on a zombie's model. Start gathers the model's
 * parts and puts them in the living state, with bodies kinematic, trigger colliders on and solid
 * ones off. Attack, WalkTrigger, StartWalk and ResetSpeed work on the Enemy record, whose Attack
 * flag and trigger names are shared with Enemy's own attack check. At death FirstDeadEvent
 * switches the colliders off, then DeadEvent starts the ragdoll and the timers that freeze it.
 */
#include "zombies/Events.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Layers.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "player/DamageDirection.h"
#include "player/Player.h"
#include "zombies/Enemy.h"

using namespace platform;

namespace {
constexpr float kRagdollSettle = 2.5f;
}

void Events::Start() {
  meshes.clear();
  for (MeshRenderer* m : gameObject->GetComponentsInChildren<MeshRenderer>(true)) meshes.emplace_back(m);
  rigidbodies.clear();
  for (Rigidbody* r : gameObject->GetComponentsInChildren<Rigidbody>(true)) rigidbodies.emplace_back(r);
  colliders.clear();
  for (Collider* c : gameObject->GetComponentsInChildren<Collider>(true)) colliders.emplace_back(c);
  ragdollLayer = Layers::NameToLayer("Ragdoll");
  defaultLayer = Layers::NameToLayer("Default");
  StartEnabled();
}

// Trigger colliders stay on to register hits, while the solid ones wait, switched off and on the
// layer raycasts ignore, until the ragdoll needs them.
void Events::StartEnabled() {
  for (auto& r : rigidbodies) {
    if (!r) continue;
    r->isKinematic = true;
    r->useGravity = false;
  }
  for (auto& c : colliders) {
    if (!c) continue;
    if (c->IsTrigger()) {
      c->SetEnabled(true);
    } else {
      c->SetEnabled(false);
      c->gameObject->SetLayer(Layers::IgnoreRaycast);
    }
  }
}

// True means ragdoll, not alive: physics moves the bodies, and the animator goes off because it
// would otherwise keep posing the same bones.
void Events::SetEnabled(bool enabled) {
  for (auto& r : rigidbodies) {
    if (!r) continue;
    r->isKinematic = !enabled;
    r->useGravity = enabled;
  }
  for (auto& c : colliders) {
    if (!c) continue;
    c->SetEnabled(enabled);
    c->gameObject->SetLayer(enabled ? ragdollLayer : defaultLayer);
  }
  if (animator) animator->SetEnabled(!enabled);
}

void Events::SetSpeed(float speed) {
  if (enemy && enemy->IA) enemy->IA->speed = speed;
}

void Events::AttackSoundVoid() {
  // An empty list has to stop here, since the draw below would index into nothing; with three
  // sounds it yields 0 to 2.
  if (AttackSound.empty() || !EnemySource) return;
  clip = AttackSound[static_cast<std::size_t>(engine->random.Range(0, static_cast<int>(AttackSound.size())))];
  EnemySource->PlayOneShot(clip);
}

// Reach is measured again at the hit frame, so a player who has backed away since CheckAttack
// loses no health. Hit or miss, WalkTrigger then ends the attack; a zombie already out of health
// returns before either.
void Events::Attack() {
  if (!enemy || enemy->vida <= 0.0f) return;
  if (enemy->objetivo && enemy->pl &&
      Vector3::Distance(enemy->transform->Position(), enemy->objetivo->transform.Position()) <=
          enemy->distanciaMinimaAtaque) {
    Player& p = *enemy->pl;
    p.vida -= enemy->ataque;
    engine->log.Info("Golpe al jugador: -" + std::to_string(enemy->ataque));
    // The zombie stands still after a landed hit until StartWalk or ResetSpeed gives velocidad
    // back.
    SetSpeed(0.0f);
    p.d = 0.0f;
    p.UpdateUI();
    if (p.camAnimator) p.camAnimator->SetTrigger("damage");
    DamageDirection::From(&p, enemy->transform->Position());
  }
  WalkTrigger();
}

void Events::WalkTrigger() {
  if (!enemy) return;
  enemy->triggerName = "Walk" + std::to_string(enemy->n_walk + 1);
  if (enemy->ZombieAnimator) {
    enemy->ZombieAnimator->ResetTrigger(enemy->attackTriggerName);
    enemy->ZombieAnimator->SetTrigger(enemy->triggerName);
  }
  // While this is set CheckAttack refuses to start another attack, so clearing it lets the next
  // one begin.
  enemy->Attack = false;
}

void Events::Stop() { SetSpeed(0.0f); }

void Events::StartWalk() {
  if (!enemy) return;
  engine->log.Info(gameObject->name + " trigger: " + enemy->triggerName);
  SetSpeed(enemy->velocidad);
  enemy->Attack = false;
}

void Events::ResetSpeed() {
  if (!enemy) return;
  SetSpeed(enemy->velocidad);
  // Redrawn so the next swing can differ: CheckAttack builds its trigger name from n_attack, and a
  // draw of 3 gives "ataque4". Unlike StartWalk, this hook leaves the Attack flag alone.
  enemy->n_attack = engine->random.Range(0, 4);
  enemy->attackTriggerName = "ataque" + std::to_string(enemy->n_attack + 1);
  if (enemy->ZombieAnimator) {
    enemy->ZombieAnimator->ResetTrigger(enemy->attackTriggerName);
    enemy->ZombieAnimator->SetTrigger(enemy->triggerName);
  }
}

// Trigger colliders go off too, so the hit zones stop registering. The bodies keep their kinematic
// state until DeadEvent releases them.
void Events::FirstDeadEvent() {
  for (auto& c : colliders) {
    if (!c) continue;
    c->SetEnabled(false);
    c->gameObject->SetLayer(ragdollLayer);
  }
  for (auto& r : rigidbodies)
    if (r) r->useGravity = false;
}

void Events::DeadEvent() {
  if (EnemyCollider) EnemyCollider->SetEnabled(false);
  SetEnabled(true);
  // Both timers start together with the same delay, so the bodies freeze and the shadows go out
  // 2.5 s after the ragdoll begins.
  DisableRagdollAfterTime(kRagdollSettle);
  DisableShadowsAfterTime(kRagdollSettle);
}

void Events::DisableRagdollAfterTime(float time) {
  // Routines of a removed zombie never run, so an early removal skips the freeze.
  engine->StartRoutine(this, time, [this] {
    for (auto& r : rigidbodies) {
      if (!r) continue;
      r->isKinematic = true;
      r->useGravity = false;
    }
    for (auto& c : colliders) {
      // Trigger colliders are passed over and stay as SetEnabled left them, on and on the ragdoll
      // layer.
      if (!c || c->IsTrigger()) continue;
      c->SetEnabled(false);
      c->gameObject->SetLayer(Layers::IgnoreRaycast);
    }
  });
}

void Events::DisableShadowsAfterTime(float time) {
  engine->StartRoutine(this, time, [this] {
    for (auto& m : meshes)
      if (m) m->shadowCasting = ShadowCastingMode::Off;
  });
}

// The table is built on the first call and shared by every instance. Callers find a hook by its
// string, so changing one here cuts off clips that still use the old name.
const OperationTable* Events::Operations() const {
  static const OperationTable table = OperationTable::Of<Events>({
      {"AttackSoundVoid", &Events::AttackSoundVoid},
      {"Attack", &Events::Attack},
      {"Stop", &Events::Stop},
      {"StartWalk", &Events::StartWalk},
      {"WalkTrigger", &Events::WalkTrigger},
      {"ResetSpeed", &Events::ResetSpeed},
      {"FirstDeadEvent", &Events::FirstDeadEvent},
      {"DeadEvent", &Events::DeadEvent},
  });
  return &table;
}

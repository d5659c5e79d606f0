/*
 * Runs a knife swing as a timed state counted in physics steps. Usar shows the knife and sets
 * contar; FixedUpdate then counts, and at the end hides the knife and brings one gun back.
 * Disparar keeps no part in that timing: it spawns the moving hit volume whenever it is called.
 */
#include "weapons/knife.h"

#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"
#include "weapons/WeaponController.h"

using namespace platform;

namespace {
constexpr double kSwingSeconds = 0.95;
constexpr float kVolumeSpeed = 0.08f;
}  // namespace

void knife::Start() {
  if (cuchillo) cuchillo->SetActive(false);
}

void knife::Usar() {
  if (player && player->isDrinking) return;
  if (cuchillo) cuchillo->SetActive(true);
  contar = true;
  if (grenade) grenade->SetActive(false);
  if (anim) anim->SetTrigger("attack");
}

void knife::FixedUpdate() {
  if (!contar) return;
  const float step = engine->time.fixedDeltaTime;
  at += step;
  // With a 0.02 s step, count 47 gives 0.94 and the swing goes on; count 48 gives 0.96 and ends
  // it.
  ++steps_;
  // Reached when the whole steps cover 0.95 s; a tiny tolerance keeps float steps from adding one.
  if (static_cast<double>(steps_) * step < kSwingSeconds - 1e-6) {
    // Repeated on each step of the swing, so a gun switched on meanwhile is hidden again.
    if (wp) {
      if (wp->Arma1) wp->Arma1->SetActive(false);
      if (wp->Arma2) wp->Arma2->SetActive(false);
    }
    return;
  }
  contar = false;
  at = 0.0f;
  steps_ = 0;
  if (cuchillo) cuchillo->SetActive(false);
  if (!wp || (!wp->a1s && !wp->a2s)) return;
  GameObject* one = wp->Arma1.get();
  GameObject* two = wp->Arma2.get();
  // One object in both slots is simply shown, without first being switched off as the hidden gun.
  if (one && one == two) {
    one->SetActive(true);
    return;
  }
  GameObject* shown = wp->a1s ? one : two;
  GameObject* hidden = wp->a1s ? two : one;
  if (hidden) hidden->SetActive(false);
  if (shown) shown->SetActive(true);
}

void knife::Disparar() {
  if (bala && punto) {
    GameObject* v = engine->Instantiate(*bala, punto->transform.Position(), Quaternion::identity());
    if (auto* body = v->GetComponent<Rigidbody>()) body->velocity = punto->transform.Forward() * kVolumeSpeed;
  }
  if (anim) anim->ResetTrigger("attack");
}

const OperationTable* knife::Operations() const {
  static const OperationTable table = OperationTable::Of<knife>({
      {"Usar", &knife::Usar},
      {"Disparar", &knife::Disparar},
  });
  return &table;
}

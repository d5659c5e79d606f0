/*
 * Turns each contact of a blast into damage: a zombie's is settled by its own hit zone, the
 * player's is subtracted here. A handled contact sets isDestroyed and leaves the removal to
 * LateUpdate, so one blast can reach several targets in the same frame.
 */
#include "zombies/DamageRange.h"

#include "platform/physics/Collider.h"
#include "player/DamageDirection.h"
#include "player/Player.h"
#include "zombies/Enemy.h"
#include "zombies/GetDamage.h"

using namespace platform;

namespace {
constexpr int kBlastOnPlayer = 60;
}

void DamageRange::OnTriggerEnter(Collider& other) {
  GameObject& go = *other.gameObject;
  if (go.CompareTag("Enemy")) {
    en = go.GetComponentInParent<Enemy>();
    if (en) {
      // Must be set before the call below: TuvakExplosivo takes no health while this flag is
      // clear.
      en->cbody = true;
      engine->log.Info("Explosion toca a " + en->gameObject->name);
      isDestroyed = true;
      if (en->bodyGet) en->bodyGet->TuvakExplosivo();
    }
  }
  if (go.CompareTag("Player")) {
    if (Player* p = go.GetComponentInParent<Player>()) {
      p->d = 0.0f;
      p->vida -= kBlastOnPlayer;
      isDestroyed = true;
      // The player's own step starts its health check at once, as if a physics step had passed.
      p->FixedUpdate();
      p->UpdateUI();
      DamageDirection::From(p, transform->Position());
    }
  }
  if (go.CompareTag("Enviroment")) isDestroyed = true;
}

void DamageRange::LateUpdate() {
  if (isDestroyed) engine->Destroy(gameObject);
}

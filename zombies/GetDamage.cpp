#include "zombies/GetDamage.h"

#include "platform/physics/Collider.h"
#include "player/HitMarker.h"
#include "player/Player.h"
#include "weapons/GrenadeRange.h"
#include "weapons/Shooter.h"
#include "zombies/Enemy.h"

using namespace platform;

namespace {
constexpr float kKnifeDamage = 150.0f;
}

void GetDamage::Start() {
  cap = GetComponent<Collider>();
  player = en ? en->pl.get() : nullptr;
}

// A blow can land before this zone or its zombie has started (a zombie spawned into a blast): the
// zone then finds what its start would have found, so the blow is paid and the death counted.
void GetDamage::Ready() {
  if (!cap) cap = GetComponent<Collider>();
  if (!player && en) {
    en->LoadLinks();
    player = en->pl.get();
  }
}

void GetDamage::RefreshGun() {
  Shooter* held = player ? player->gameObject->GetComponentInChildren<Shooter>() : nullptr;
  // With both guns hidden (a drink) the last gun held stays: a blast in flight still settles.
  if (held && sh.get() != held) sh = held;
}

void GetDamage::Pay(int amount) {
  if (!player) return;
  player->points += amount;
  player->totalPoints += amount;
}

// Pays one hit: 10 points, or on a kill the kill reward with the kill counts. False when the zombie
// was already dead: then nothing is paid and the settlement stops there.
bool GetDamage::PayHit(int killReward, bool head) {
  if (en->vida <= 0.0f) {
    if (en->d) return false;
    Pay(killReward);
    if (player) {
      player->kills += 1;
      if (head) player->headshots += 1;
    }
    en->Dead();
    HitMarker::Mark(player.get(), HitMarker::Kind::Kill);
  } else {
    Pay(10);
    HitMarker::Mark(player.get(), head ? HitMarker::Kind::Head : HitMarker::Kind::Hit);
  }
  if (player) player->UpdateUI();
  return true;
}

void GetDamage::Tuvak() {
  Ready();
  RefreshGun();
  if (!en) return;
  // The body flag wins when both are set; chead then stays for a later settlement.
  if (en->cbody) {
    if (!PayHit(60, false)) return;
    en->cbody = false;
    engine->log.Info("Cuerpo");
    return;
  }
  if (en->chead) {
    if (!PayHit(100, true)) return;
    engine->log.Info("Cabeza");
    en->chead = false;
  }
}

void GetDamage::TuvakExplosivo() {
  Ready();
  RefreshGun();
  if (!en || !en->cbody) return;
  if (!sh) {
    // No gun was ever held: nothing to take the damage from, but the flag must not linger for a
    // later head kill to be paid as a body kill.
    en->cbody = false;
    return;
  }
  float damage = sh->damage;
  if (en->transform->LocalScale().x > 1.5f) damage /= 3.0f;
  en->vida -= damage;
  if (!PayHit(60, false)) return;
  en->cbody = false;
  engine->log.Info("Explosion");
}

void GetDamage::OnTriggerEnter(Collider& other) {
  if (!en) return;
  Ready();
  if (other.gameObject->CompareTag("knife") && cap && cap->Shape() == ColliderShape::Box) Knife(other);
  if (other.gameObject->CompareTag("GrenadeRange"))
    if (GrenadeRange* blast = other.gameObject->GetComponent<GrenadeRange>()) Grenade(*blast);
}

void GetDamage::Knife(Collider& knifeCollider) {
  const Transform& k = knifeCollider.gameObject->transform;
  if (blood) engine->Instantiate(*blood, k.Position(), k.Rotation());
  en->vida -= kKnifeDamage;
  if (en->vida <= 0.0f) {
    if (!en->d) {
      Pay(130);
      if (player) {
        player->kills += 1;
        player->knifeKills += 1;
        player->UpdateUI();
      }
      en->Dead();
      HitMarker::Mark(player.get(), HitMarker::Kind::Kill);
    }
  } else {
    Pay(10);
    if (player) player->UpdateUI();
    HitMarker::Mark(player.get(), HitMarker::Kind::Hit);
  }
  // Off at once as well as removed: another zone touched in the same step must not count it again.
  knifeCollider.SetEnabled(false);
  engine->Destroy(&knifeCollider);
}

void GetDamage::Grenade(GrenadeRange& blast) {
  if (!en || blast.Settled(*en)) return;  // one blast hurts a zombie once, through however many zones
  if (!en->cbody) {
    blast.Await(*this);
    return;
  }
  blast.Settle(*en);
  engine->log.Info("Granada");
  en->vida -= blast.d;
  if (!PayHit(60, false)) return;
  en->cbody = false;
  engine->log.Info("Granada resuelta");
}

const OperationTable* GetDamage::Operations() const {
  static const OperationTable table = OperationTable::Of<GetDamage>({
      {"Tuvak", &GetDamage::Tuvak},
      {"TuvakExplosivo", &GetDamage::TuvakExplosivo},
  });
  return &table;
}

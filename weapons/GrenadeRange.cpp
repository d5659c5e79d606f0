#include "weapons/GrenadeRange.h"

#include "platform/physics/Collider.h"
#include "player/DamageDirection.h"
#include "player/Player.h"
#include "zombies/Enemy.h"
#include "zombies/GetDamage.h"

using namespace platform;

namespace {
constexpr int kBlastOnPlayer = 90;
}

void GrenadeRange::LateUpdate() {
  engine->Destroy(gameObject, 0.1f);
  // A zone that met the blast before the blast marked its zombie never settles that mark; left set it
  // would turn the zombie's next head kill into a body kill.
  for (Ref<Enemy>& e : marked_)
    if (e) e->cbody = false;
  marked_.clear();
  waiting_.clear();
}

bool GrenadeRange::Settled(const Enemy& zombie) const {
  for (const Ref<Enemy>& e : settled_)
    if (e.get() == &zombie) return true;
  return false;
}

void GrenadeRange::Settle(Enemy& zombie) { settled_.push_back(Ref<Enemy>(&zombie)); }

void GrenadeRange::Await(GetDamage& zone) { waiting_.push_back(Ref<GetDamage>(&zone)); }

void GrenadeRange::OnTriggerEnter(Collider& other) {
  GameObject& go = *other.gameObject;
  if (go.CompareTag("Enemy")) {
    en = go.GetComponentInParent<Enemy>();
    if (en && !Settled(*en)) {
      en->cbody = true;
      marked_.push_back(en);
      // Zones of this zombie that met the blast before this mark are settled now: which collider's
      // contact comes first must not decide whether the zombie is hurt.
      std::vector<Ref<GetDamage>> waiting;
      waiting.swap(waiting_);
      for (Ref<GetDamage>& zone : waiting) {
        if (!zone) continue;
        if (zone->en.get() == en.get())
          zone->Grenade(*this);
        else
          waiting_.push_back(zone);
      }
    }
  }
  if (go.CompareTag("Player")) {
    if (Player* p = go.GetComponent<Player>()) {
      p->d = 0.0f;
      p->vida -= kBlastOnPlayer;
      // The player's own step runs its health check at once, then the HUD follows.
      p->FixedUpdate();
      p->UpdateUI();
      DamageDirection::From(p, transform->Position());
    }
  }
}

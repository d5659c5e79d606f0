#include "weapons/GrenadeRange.h"

#include "platform/physics/Collider.h"
#include "player/Player.h"
#include "zombies/Enemy.h"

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
}

void GrenadeRange::OnTriggerEnter(Collider& other) {
  GameObject& go = *other.gameObject;
  if (go.CompareTag("Enemy")) {
    en = go.GetComponentInParent<Enemy>();
    if (en) {
      en->cbody = true;
      marked_.push_back(en);
    }
  }
  if (go.CompareTag("Player")) {
    if (Player* p = go.GetComponent<Player>()) {
      p->d = 0.0f;
      p->vida -= kBlastOnPlayer;
      // The player's own step runs its health check at once, then the HUD follows.
      p->FixedUpdate();
      p->UpdateUI();
    }
  }
}

/*
 * Feeds the gun from its reserve when the reload animation reaches that moment, and starts the
 * sound that goes with it. Both hooks are bound by name in the operation table. They use separate
 * links: playSound looks up the gun among its parents on each call, while Reload works on sh.
 */
#include "weapons/WeaponEvents.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"
#include "player/FirstPersonController.h"
#include "weapons/AudioConfigAsset.h"
#include "weapons/Shooter.h"

using namespace platform;

void WeaponEvents::playSound() {
  shooter = gameObject->GetComponentInParent<Shooter>();
  if (shooter && shooter->audioConfig && asc) shooter->audioConfig->PlayReloadClip(*asc);
}

void WeaponEvents::Reload() {
  Shooter* g = sh.get();
  if (!g || g->ReservaOculto <= 0) return;
  // A refill during the animation may have filled the magazine already: it never goes past balas.
  while (g->ReservaOculto > 0 && g->CargadorOculto < g->balas) {
    // One round changes sides per pass, so the total is kept: with balas 30, 12 loaded and 5 in
    // reserve, it ends at 17 and 0.
    g->ReservaOculto -= 1;
    g->CargadorOculto += 1;
  }
  if (g->WeaponAnimator) {
    g->WeaponAnimator->ResetTrigger("reload");
    g->WeaponAnimator->SetTrigger("idle");
  }
  g->rr = false;
  g->s = true;
  g->isReloading = false;
  if (g->balasTexto) g->balasTexto->text = std::to_string(g->CargadorOculto);
  if (g->balasTextoReserva) g->balasTextoReserva->text = std::to_string(g->ReservaOculto);
  if (g->fps) g->fps->SprintSpeed = 7.5f;
}

const OperationTable* WeaponEvents::Operations() const {
  static const OperationTable table = OperationTable::Of<WeaponEvents>({
      {"playSound", &WeaponEvents::playSound},
      {"Reload", &WeaponEvents::Reload},
  });
  return &table;
}

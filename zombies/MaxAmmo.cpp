/*
 * Waits for the player's touch, refills both weapon slots and then hides the pick-up instead of
 * destroying it. Removal is left to the timer in Update.
 */
#include "zombies/MaxAmmo.h"

#include <string>

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"

using namespace platform;

void MaxAmmo::Start() { mesh = GetComponent<MeshRenderer>(); }

void MaxAmmo::Update() {
  if (ammoBox && mesh) ammoBox->SetActive(mesh->IsEnabled());
  if (activated) return;
  timeToActivate += engine->time.deltaTime;
  if (TimerReached(timeToActivate, 30.0)) engine->Destroy(gameObject);
}

void MaxAmmo::OnTriggerEnter(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  if (source && clip) source->PlayOneShot(clip);
  WeaponController* w = other.gameObject->GetComponent<WeaponController>();
  if (auto* idle = GetComponent<Animation>()) idle->SetEnabled(false);
  if (w) {
    for (Shooter* gun : {w->arma1.get(), w->arma2.get()}) {
      if (!gun) continue;
      // Plain assignment: rounds still in the gun are overwritten, not added to.
      gun->CargadorOculto = gun->balas;
      gun->ReservaOculto = gun->reserva;
    }
    // Only the held gun's texts are rewritten; arma1 is chosen if both flags are set.
    Shooter* held = w->a1s ? w->arma1.get() : w->a2s ? w->arma2.get() : nullptr;
    if (held) {
      if (held->balasTexto) held->balasTexto->text = std::to_string(held->CargadorOculto);
      if (held->balasTextoReserva) held->balasTextoReserva->text = std::to_string(held->ReservaOculto);
    }
  }
  // The object lives on until its 30 s are over, so without this it could be taken again.
  if (auto* zone = GetComponent<Collider>()) zone->SetEnabled(false);
  if (mesh) mesh->SetEnabled(false);
  if (ammoBox) ammoBox->SetActive(false);
}

/*
 * Keeps one of two guns in hand and forwards the button calls to it through Active. SwitchButton
 * only raises s; FixedUpdate then counts p up to 0.2 s and changes the shown object, the slot
 * flags and the HUD together. Arma1 and Arma2 are the objects shown and hidden, arma1 and arma2
 * the gun components on them. Start has to run first, as it derives the objects from the guns.
 */
#include "weapons/WeaponController.h"

#include <string>

#include "platform/ui/Text.h"
#include "player/Player.h"
#include "weapons/GrenadeScript.h"
#include "weapons/Shooter.h"

using namespace platform;

void WeaponController::Start() {
  player = GetComponent<Player>();
  Arma1 = arma1 ? arma1->gameObject : nullptr;
  Arma2 = arma2 ? arma2->gameObject : nullptr;
  if (Arma1) Arma1->SetActive(true);
  // If both slots share one object it stays active; a plain false would hide the gun just shown.
  if (Arma2) Arma2->SetActive(Arma2 == Arma1);
  a1s = true;
}

Shooter* WeaponController::Active() const {
  if (a1s) return arma1.get();
  if (a2s) return arma2.get();
  return nullptr;
}

void WeaponController::ShowHud(Shooter* gun) {
  if (!gun) return;
  if (gun->balasTexto) gun->balasTexto->text = std::to_string(gun->CargadorOculto);
  if (gun->balasTextoReserva) gun->balasTextoReserva->text = std::to_string(gun->ReservaOculto);
}

void WeaponController::FixedUpdate() {
  if (!s) return;
  p += engine->time.deltaTime;
  if (!TimerReached(p, 0.2)) return;
  // The hidden object tells which gun comes in next. Slot 1 is tested first, so it wins when both
  // are hidden.
  if (Arma1 && !Arma1->ActiveSelf()) {
    if (Arma2) Arma2->SetActive(false);
    Arma1->SetActive(true);
    a1s = true;
    a2s = false;
    ShowHud(arma1.get());
    p = 0.0;
    s = false;
    if (gs && gs->Grenade) gs->Grenade->SetActive(false);
  } else if (Arma2 && !Arma2->ActiveSelf()) {
    Arma2->SetActive(true);
    if (Arma1) Arma1->SetActive(false);
    p = 0.0;
    s = false;
    a1s = false;
    a2s = true;
    ShowHud(arma2.get());
    if (gs && gs->Grenade) gs->Grenade->SetActive(false);
  }
}

void WeaponController::SwitchButton() {
  if ((player && player->isDrinking) || (!a1s && !a2s)) return;
  // Fetches the guns again from their objects, so the slots match the components now present.
  arma1 = Arma1 ? Arma1->GetComponent<Shooter>() : nullptr;
  arma2 = Arma2 ? Arma2->GetComponent<Shooter>() : nullptr;
  // Both guns drop their aim, so the one coming in starts from the hip.
  if (arma1) arma1->aim = false;
  if (arma2) arma2->aim = false;
  s = true;
}

void WeaponController::AutoShootOn() {
  if (Shooter* g = Active()) g->autoShootOn();
}

void WeaponController::AutoShootOff() {
  if (Shooter* g = Active()) g->autoShootOff();
}

void WeaponController::AutoAimAndShootOn() {
  if (Shooter* g = Active()) g->AutoAimAndShootOn();
}

void WeaponController::AutoAimAndShootOff() {
  if (Shooter* g = Active()) g->AutoAimAndShootOff();
}

void WeaponController::reload() {
  if (Shooter* g = Active()) g->reloadbutton();
}

void WeaponController::aimButton() {
  if (Shooter* g = Active()) g->AimButton();
}

void WeaponController::bazinga() {
  if (Arma1) Arma1->SetActive(false);
  if (Arma2) Arma2->SetActive(false);
}

// Relies on a1s and a2s, which bazinga leaves untouched, to know which object to bring back.
void WeaponController::notBazinga() {
  if (a1s) {
    if (Arma1) Arma1->SetActive(true);
  } else if (a2s) {
    if (Arma2) Arma2->SetActive(true);
  }
}

const OperationTable* WeaponController::Operations() const {
  static const OperationTable table = OperationTable::Of<WeaponController>({
      {"SwitchButton", &WeaponController::SwitchButton},
      {"AutoShootOn", &WeaponController::AutoShootOn},
      {"AutoShootOff", &WeaponController::AutoShootOff},
      {"AutoAimAndShootOn", &WeaponController::AutoAimAndShootOn},
      {"AutoAimAndShootOff", &WeaponController::AutoAimAndShootOff},
      {"reload", &WeaponController::reload},
      {"aimButton", &WeaponController::aimButton},
      {"bazinga", &WeaponController::bazinga},
      {"notBazinga", &WeaponController::notBazinga},
  });
  return &table;
}

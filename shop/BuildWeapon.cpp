/*
 * Takes the gun in hand, holds it for a timed upgrade and gives back the gun its updatedWeapon
 * names. Build checks, charges and rearranges the two slots, then sets operate so that Update
 * starts counting. Take, or the timeout in Update, clears currentWeapon and the timer, making the
 * station ready for the next gun. The flags a1s and a2s tell which slot is in hand.
 */
#include "shop/BuildWeapon.h"

#include "platform/physics/Collider.h"
#include "player/Player.h"
#include "shop/PurchaseCount.h"
#include "shop/PurchaseRefusal.h"
#include "shop/ShopUi.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "weapons/weaponIndex.h"

using namespace platform;
using shop_ui::Say;
using shop_ui::Show;

namespace {
// The price is typed into the text, so a change of kCost must be made here as well.
const char* const kIdlePrompt = "Press to upgrade a weapon. Cost: 5000";
const char* const kReadyPrompt = "Press to take the upgraded weapon";
}  // namespace

void BuildWeapon::HideModels() {
  for (const Ref<GameObject>& m : weaponModels)
    if (m) m->SetActive(false);
}

void BuildWeapon::Idle() {
  Say(papText, kIdlePrompt);
  Show(papText, true);
  Show(buildButton, true);
}

void BuildWeapon::OnTriggerEnter(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  player = other.gameObject->GetComponentInParent<Player>();
  weaponController = other.gameObject->GetComponentInParent<WeaponController>();
  if (operate) {
    Show(papText, false);
    if (timeToBuild >= 4.0f) {
      Show(buildButton, false);
      Show(takeButton, true);
      Show(papText, true);
    }
  } else {
    Idle();
  }
  inFront = true;
}

// player and weaponController are kept on leaving: Update still needs the player's gun list to
// light the right model.
void BuildWeapon::OnTriggerExit(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  inFront = false;
  Show(buildButton, false);
  Show(takeButton, false);
  Show(papText, false);
}

void BuildWeapon::Update() {
  if (!operate) return;
  timeToBuild += engine->time.deltaTime;
  if (timeToBuild >= 4.5f) {
    Say(papText, kReadyPrompt);
    if (player && player->weaponContainer && currentWeapon) {
      const auto& list = player->weaponContainer->shooters;
      // A gun's place in shooters picks its model: the gun at index 2 lights weaponModels[2]. The
      // loop stops at the shorter list.
      for (std::size_t i = 0; i < list.size() && i < weaponModels.size(); ++i)
        if (list[i] == currentWeapon && weaponModels[i]) weaponModels[i]->SetActive(true);
    }
    if (inFront) {
      Show(papText, true);
      Show(takeButton, true);
    }
  }
  // Must follow the block above, which also runs on this frame and would show the model and button
  // again. The gun is dropped without a refund.
  if (timeToBuild >= 13.0f) {
    HideModels();
    if (inFront) Idle();
    Show(takeButton, false);
    currentWeapon = nullptr;
    operate = false;
    timeToBuild = 0.0f;
  }
}

void BuildWeapon::Build() {
  Player* p = player.get();
  WeaponController* w = weaponController.get();
  if (!p || !w) return;
  if (p->points < kCost) {
    if (!currentWeapon) PurchaseRefusal::Refuse(p);
    return;
  }
  if (!w->a1s && !w->a2s) return;
  // Slot 1 is tested first, and slot 2 counts only when slot 1 is not in hand. This stands before
  // the payment, so a gun without an upgrade costs nothing.
  if ((w->a1s && (!w->arma1 || !w->arma1->updatedWeapon)) || (!w->a1s && w->a2s && (!w->arma2 || !w->arma2->updatedWeapon))) {
    Show(buildButton, false);
    Say(papText, "This weapon cannot be upgraded");
    return;
  }
  if (currentWeapon) return;
  p->points -= kCost;
  PurchaseCount::Add(p, &PurchaseCount::upgrade);
  p->UpdateUI();
  // Equal slots mean he owns a single gun. Handing it over clears the hand flag, leaving neither
  // slot in hand until Take sets one.
  if (w->arma1 == w->arma2) {
    currentWeapon = w->arma1;
    if (w->Arma1) w->Arma1->SetActive(false);
    if (w->Arma2) w->Arma2->SetActive(false);
    if (w->a1s) w->a1s = false;
    else w->a2s = false;
  } else if (w->a1s) {
    // The other gun now fills both slots: A and B with A in hand become B and B.
    currentWeapon = w->arma1;
    if (w->Arma1) w->Arma1->SetActive(false);
    w->arma1 = w->arma2;
    w->Arma1 = w->Arma2;
    if (w->Arma1) w->Arma1->SetActive(true);
    w->a1s = true;
    w->a2s = false;
  } else {
    // The mirror case: A and B with B in hand become A and A, and the hand moves to slot 1.
    currentWeapon = w->arma2;
    if (w->Arma2) w->Arma2->SetActive(false);
    w->arma2 = w->arma1;
    w->Arma2 = w->Arma1;
    if (w->Arma1) w->Arma1->SetActive(true);
    w->a1s = true;
    w->a2s = false;
  }
  operate = true;
  Show(buildButton, false);
  Show(papText, false);
}

void BuildWeapon::Take() {
  WeaponController* w = weaponController.get();
  Shooter* u = currentWeapon ? currentWeapon->updatedWeapon.get() : nullptr;
  if (!w || !u) return;
  operate = false;
  timeToBuild = 0.0f;
  // balas and reserva are the full sizes; the other two fields hold the current counts.
  auto fill = [u] {
    u->CargadorOculto = u->balas;
    u->ReservaOculto = u->reserva;
  };
  // After A was handed over the slots hold B and B, so this gives upgraded A and B: slot 2 still
  // keeps B.
  if (w->a1s) {
    if (w->Arma1) w->Arma1->SetActive(false);
    w->arma1 = u;
    w->Arma1 = u->gameObject;
    u->gameObject->SetActive(true);
    fill();
  } else if (w->a2s) {
    if (w->Arma2) w->Arma2->SetActive(false);
    w->arma2 = u;
    w->Arma2 = u->gameObject;
    u->gameObject->SetActive(true);
    fill();
  } else {
    // His only gun was in the station, so the upgrade goes into both slots, the same form Build
    // reads as a single gun.
    w->a1s = true;
    if (w->Arma1) w->Arma1->SetActive(false);
    w->arma1 = u;
    w->Arma1 = u->gameObject;
    u->gameObject->SetActive(true);
    fill();
    w->arma2 = u;
    w->Arma2 = u->gameObject;
  }
  HideModels();
  currentWeapon = nullptr;
  Show(takeButton, false);
  Idle();
}

const OperationTable* BuildWeapon::Operations() const {
  static const OperationTable table = OperationTable::Of<BuildWeapon>({
      {"Build", &BuildWeapon::Build},
      {"Take", &BuildWeapon::Take},
  });
  return &table;
}

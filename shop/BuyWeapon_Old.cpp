/*
 * Sells one gun at a wall and then half-price ammunition for it. OnTriggerStay does the selling,
 * reading the keys together with the tap that TouchBuy left in touchPress_. isBought decides which
 * of the two is on offer, and Update withdraws it once the gun is in neither slot, so the station
 * goes back to selling the gun.
 */
#include "shop/BuyWeapon_Old.h"

#include <string>

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "player/ControlActions.h"
#include "player/Player.h"
#include "shop/PurchaseCount.h"
#include "shop/PurchaseRefusal.h"
#include "shop/ShopUi.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"

using namespace platform;
using shop_ui::Say;
using shop_ui::Show;

std::string BuyWeapon_Old::BuyPrompt() const {
  return "Presione F para comprar " + (weaponObject ? weaponObject->name : std::string()) + " (" +
         std::to_string(weaponCost) + ")";
}

bool BuyWeapon_Old::InSlot() const { return wp && (wp->Arma1 == weaponObject || wp->Arma2 == weaponObject); }

// Full means the reserve alone: a gun with a half-empty magazine and an untouched reserve still
// counts as full, so no refill is sold for it.
bool BuyWeapon_Old::FullInSlot() const {
  if (!wp || !sr) return false;
  if (wp->Arma2 == weaponObject && wp->arma2 && wp->arma2->ReservaOculto == wp->arma2->reserva) return true;
  return wp->Arma1 == weaponObject && wp->arma1 && wp->arma1->ReservaOculto == wp->arma1->reserva;
}

void BuyWeapon_Old::Start() {
  Say(buy, BuyPrompt());
  Show(buy, false);
  Show(buyButton, false);
  isBought = false;
}

void BuyWeapon_Old::TouchBuy() { touchPress_ = true; }

// Hidden also inside the volume when the gun is bought and its reserve is full, since a tap would
// then have nothing to buy.
void BuyWeapon_Old::ShowButton(bool inVolume) {
  if (!buyButton) return;
  const bool touch = engine->Service<Input>().device() == InputDevice::Touch;
  const bool can = inVolume && touch && !(isBought && FullInSlot());
  Show(buyButton, can);
  if (!can) return;
  // Its label says which key it stands for now.
  if (Text* label = buyButton->gameObject->GetComponentInChildren<Text>(true)) label->text = isBought ? "AMMO" : "BUY";
}

void BuyWeapon_Old::Update() {
  if (wp && !InSlot()) {
    isBought = false;
    Say(buy, BuyPrompt());
  }
}

void BuyWeapon_Old::OnTriggerStay(Collider& other) {
  // Only the player's own collider buys: a zombie in the volume must not spend his points, nor
  // a second collider make one key press pay twice.
  if (!other.gameObject->CompareTag("Player")) return;
  Player* p = pl.get();
  WeaponController* w = wp.get();
  if (!p || !w || !weaponObject || !sr) return;
  const Input& in = engine->Service<Input>();
  Show(buy, true);
  // The button stands for F until the gun is bought, then for T.
  const bool touchBuy = touchPress_ && !isBought, touchAmmo = touchPress_ && isBought;
  // Cleared only after both flags are read, so one tap acts in one step. As isBought was read
  // before any sale, a tap that buys the gun can't also pay for ammunition.
  touchPress_ = false;
  const bool pressF = in.GetKeyDown(controls::Key(*engine, controls::kBoardBuy)) || touchBuy;
  const bool pressT = in.GetKeyDown(controls::Key(*engine, controls::kBoardAmmo)) || touchAmmo;
  if (pressF && p->points < weaponCost && !isBought) PurchaseRefusal::Refuse(p);
  // Integer division drops the odd point: at a cost of 75 the refill costs 37. A full reserve is
  // no refusal, because points aren't what is lacking.
  if (pressT && p->points < weaponCost / 2 && isBought && !FullInSlot()) PurchaseRefusal::Refuse(p);
  if (pressF && p->points >= weaponCost) {
    auto swap = [&](Ref<GameObject>& slot, Ref<Shooter>& gun) {
      p->points -= weaponCost;
      PurchaseCount::Add(p, &PurchaseCount::weapon);
      // The old gun is switched off before its slot is overwritten, as the slot is how it is
      // reached here.
      slot->SetActive(false);
      slot = weaponObject;
      gun = sr;
      slot->SetActive(true);
      Show(buy, false);
      isBought = true;
      p->UpdateUI();
    };
    if (w->Arma1 && w->Arma1->ActiveSelf()) {
      // The gun is already carried, so pressing F again costs nothing.
      if (InSlot()) return ShowButton(true);
      swap(w->Arma1, w->arma1);
    }
    // After a sale into the first slot InSlot is true, which keeps this line from charging a
    // second time in the same step.
    if (w->Arma2 && w->Arma2->ActiveSelf() && !InSlot()) swap(w->Arma2, w->arma2);
  }
  if (isBought) {
    if (FullInSlot()) Say(buy, "La municion esta llena");
    else if (InSlot()) Say(buy, "Presione T para municion " + weaponObject->name);
  }
  if (pressT && p->points >= weaponCost / 2 && isBought) {
    if (FullInSlot()) return ShowButton(true);
    // One refill per press: the same gun in both slots is one gun.
    if ((w->Arma1 && w->Arma1->name == weaponObject->name) || (w->Arma2 && w->Arma2->name == weaponObject->name)) {
      p->points -= weaponCost / 2;
      PurchaseCount::Add(p, &PurchaseCount::ammo);
      // Magazine and reserve are both filled, so no reload is needed after paying.
      sr->CargadorOculto = sr->balas;
      sr->ReservaOculto = sr->reserva;
      p->UpdateUI();
    }
  }
  ShowButton(true);
}

void BuyWeapon_Old::OnTriggerExit(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  Show(buy, false);
  ShowButton(false);
  // A tap not yet used is dropped, or it would buy something on the next visit.
  touchPress_ = false;
}

const OperationTable* BuyWeapon_Old::Operations() const {
  static const OperationTable table = OperationTable::Of<BuyWeapon_Old>({{"TouchBuy", &BuyWeapon_Old::TouchBuy}});
  return &table;
}

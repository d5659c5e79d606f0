/*
 * Sells one gun at full price, or its ammunition at half price to a player who carries it.
 * OnTriggerEnter picks the prompt and stores the player and his WeaponController, which Comprar
 * needs. Comprar tries the ammunition sale first and returns if it succeeds; otherwise it tries to
 * put the gun into the slot in hand.
 */
#include "shop/BuyWeapon.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"
#include "shop/PurchaseCount.h"
#include "shop/PurchaseRefusal.h"
#include "shop/ShopUi.h"
#include "weapons/AudioConfigAsset.h"
#include "weapons/GrenadeScript.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "weapons/knife.h"

using namespace platform;
using shop_ui::Say;
using shop_ui::Show;

void BuyWeapon::Start() {
  Show(buy, false);
  Show(buyButton, false);
}

// Returns a reference, so the empty name has to be a static that outlives the call.
const std::string& BuyWeapon::GunName() const {
  static const std::string none;
  return weaponObject ? weaponObject->name : none;
}

// Looks at the reserve only: a half-empty magazine with a full reserve still counts as full.
// Without a Shooter the answer is false.
bool BuyWeapon::ReserveFull() const { return sr && sr->ReservaOculto == sr->reserva; }

void BuyWeapon::OnTriggerEnter(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  inFrontOfWeapon = true;
  pl = other.gameObject->GetComponentInParent<Player>();
  wp = other.gameObject->GetComponentInParent<WeaponController>();
  Say(buy, "Press to buy " + GunName() + " (" + std::to_string(weaponCost) + ")");
  Show(buyButton, true);
  Show(buy, true);
  if (!wp) return;
  const bool carried = wp->Arma1 == weaponObject || wp->Arma2 == weaponObject;
  if (carried && ReserveFull()) {
    Say(buy, "Ammo is full");
    Show(buyButton, false);
  } else if (carried) {
    // Integer division rounds an odd price down: 75 gives 37. Comprar halves it the same way, so
    // prompt and charge agree.
    Say(buy, "Press to buy ammo " + GunName() + ". Cost: " + std::to_string(weaponCost / 2));
  }
}

void BuyWeapon::OnTriggerExit(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  Show(buy, false);
  Show(buyButton, false);
  pl = nullptr;
  inFrontOfWeapon = false;
}

void BuyWeapon::Comprar() {
  Player* p = pl.get();
  WeaponController* w = wp.get();
  if (!p || !w || !weaponObject || !sr) return;
  // What the button offers: ammunition for a gun of this name he carries, otherwise the gun. Too
  // poor for it, he hears the refusal instead of the purchase sound.
  const bool offersAmmo = (w->Arma1 && w->Arma1->name == GunName()) || (w->Arma2 && w->Arma2->name == GunName());
  const bool full = (w->Arma1 == weaponObject || w->Arma2 == weaponObject) && ReserveFull();
  const bool refused = !full && p->points < (offersAmmo ? weaponCost / 2 : weaponCost);
  if (refused) PurchaseRefusal::Refuse(p);
  // Half the price only opens the ammunition sale. With a cost of 1000, a player with 600 points
  // who lacks the gun passes here but fails both full-price tests below.
  if (p->points >= weaponCost / 2) {
    if (sr->audioConfig && sr->asc) sr->audioConfig->PlayReadyGunClip(*sr->asc);
    // A full reserve ends the purchase before any points are taken.
    if (w->Arma2 == weaponObject && ReserveFull()) return;
    if (w->Arma1 == weaponObject && ReserveFull()) return;
    const bool named = (w->Arma1 && w->Arma1->name == GunName()) || (w->Arma2 && w->Arma2->name == GunName());
    if (named) {
      p->points -= weaponCost / 2;
      PurchaseCount::Add(p, &PurchaseCount::ammo);
      // Runs before the HUD lines below, which read the counts of the gun in hand.
      sr->Start();
      // The refilled gun may be the one in the other slot: the HUD shows the gun in hand.
      if (Shooter* hand = w->a1s ? w->arma1.get() : w->arma2.get()) {
        if (hand->balasTexto) hand->balasTexto->text = std::to_string(hand->CargadorOculto);
        if (hand->balasTextoReserva) hand->balasTextoReserva->text = std::to_string(hand->ReservaOculto);
      }
      p->UpdateUI();
      if (p->audios && clip) p->audios->PlayOneShot(clip);
      Say(buy, "Ammo is full");
      Show(buyButton, false);
      return;
    }
  }
  if (p->grenadeScript && p->grenadeScript->Grenade) p->grenadeScript->Grenade->SetActive(false);
  if (p->knife && p->knife->cuchillo) p->knife->cuchillo->SetActive(false);
  // Charges and swaps in one step. The caller must have checked the price, and both parameters are
  // references, so the writes land in the WeaponController itself.
  auto intoSlot = [&](Ref<GameObject>& slot, Ref<Shooter>& gun) {
    p->points -= weaponCost;
    PurchaseCount::Add(p, &PurchaseCount::weapon);
    // The old gun is switched off before the slot is overwritten, while the slot still points to
    // it.
    if (slot) slot->SetActive(false);
    slot = weaponObject;
    slot->SetActive(true);
    gun = sr;
    gun->CargadorOculto = gun->balas;
    gun->ReservaOculto = gun->reserva;
    Say(buy, "Ammo is full");
    Show(buy, true);
    Show(buyButton, false);
  };
  // A slot takes the gun only if it is in hand, does not hold it yet and the points cover the full
  // price. With 1500 points and a cost of 1200, 300 remain.
  if (w->Arma1 != weaponObject && w->a1s && p->points >= weaponCost) intoSlot(w->Arma1, w->arma1);
  if (w->Arma2 != weaponObject && w->a2s && p->points >= weaponCost) intoSlot(w->Arma2, w->arma2);
  p->UpdateUI();
  // refused was worked out before the payment; testing the remaining 300 points now would wrongly
  // silence a successful purchase.
  if (p->audios && clip && !refused) p->audios->PlayOneShot(clip);
}

const OperationTable* BuyWeapon::Operations() const {
  static const OperationTable table = OperationTable::Of<BuyWeapon>({{"Comprar", &BuyWeapon::Comprar}});
  return &table;
}

/*
 * Refills the grenade stock to its initial size for a flat price. OnTriggerStay keeps comparing
 * the stock while the player stands here, so prompt and button follow each throw and purchase.
 * This class assigns neither pl nor gs; both must be set from outside.
 */
#include "shop/BuyExplosive.h"

#include <string>

#include "platform/physics/Collider.h"
#include "player/Player.h"
#include "shop/PurchaseCount.h"
#include "shop/PurchaseRefusal.h"
#include "shop/ShopUi.h"
#include "weapons/GrenadeScript.h"

using namespace platform;
using shop_ui::Say;
using shop_ui::Show;

void BuyExplosive::Start() {
  Show(buy, false);
  Show(buyButton, false);
  isBought = false;
}

void BuyExplosive::OnTriggerStay(Collider& other) {
  if (!other.gameObject->CompareTag("Player") || !gs) return;
  if (gs->quantity == gs->initial) {
    Say(buy, "Grenade Stock is full");
  } else {
    Say(buy, "Press to buy " + (weaponObject ? weaponObject->name : std::string()) + " (" +
                 std::to_string(GrenadeCost) + ")");
    // Reopens the sale once grenades are missing; without it Comprar would sell only once.
    isBought = false;
  }
  Show(buy, true);
  // A full stock has nothing to sell: no button to press.
  Show(buyButton, gs->quantity != gs->initial);
}

void BuyExplosive::OnTriggerExit(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  Show(buy, false);
  Show(buyButton, false);
}

void BuyExplosive::Comprar() {
  Player* p = pl.get();
  if (!p || !gs) return;
  // A full stock buys nothing, so it costs nothing (the first visit of a game starts full).
  if (!isBought && gs->quantity < gs->initial && p->points >= GrenadeCost) {
    // The price ignores how many are missing: with an initial stock of 4, one grenade costs as
    // much as three. The stock is set before WriteText runs.
    gs->quantity = gs->initial;
    p->points -= GrenadeCost;
    PurchaseCount::Add(p, &PurchaseCount::grenades);
    Show(buy, false);
    if (grenadeButton) grenadeButton->gameObject->SetActive(true);
    gs->WriteText();
    isBought = true;
  } else if (!isBought && gs->quantity < gs->initial) {
    // Refuse is reached only when grenades are missing and the points fall short.
    PurchaseRefusal::Refuse(p);
  }
  p->UpdateUI();
}

const OperationTable* BuyExplosive::Operations() const {
  static const OperationTable table = OperationTable::Of<BuyExplosive>({{"Comprar", &BuyExplosive::Comprar}});
  return &table;
}

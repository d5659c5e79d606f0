/*
 * Opens a door for points, once. Entering the volume stores the player and shows the offer, Action
 * takes the payment, and isBought then shuts out further offers and payments.
 */
#include "shop/puerta.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"
#include "shop/PurchaseCount.h"
#include "shop/PurchaseRefusal.h"
#include "shop/ShopUi.h"

using namespace platform;
using shop_ui::Say;
using shop_ui::Show;

void puerta::OnTriggerEnter(Collider& other) {
  if (!other.gameObject->CompareTag("Player") || isBought) return;
  player = other.gameObject->GetComponentInParent<Player>();
  Show(buyButton, true);
  Say(text, "Press to open. Cost: " + std::to_string(costo));
  Show(text, true);
  inFrontOfdoor = true;
}

void puerta::OnTriggerExit(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  Show(text, false);
  Show(buyButton, false);
  // The player reference stays set after he leaves, so this flag is what stops Action from a
  // distance.
  inFrontOfdoor = false;
}

void puerta::Action() {
  Player* p = player.get();
  if (isBought || !p || !inFrontOfdoor) return;
  if (p->points < costo) {
    PurchaseRefusal::Refuse(p);
    return;
  }
  // The pair opens before this door is marked bought, and just this door's cost is charged.
  if (puerta* other = doorReference.get()) {
    other->inFrontOfdoor = true;
    other->ActionWithoutCost();
  }
  if (p->audios && clip) p->audios->PlayOneShot(clip);
  Show(text, false);
  p->points -= costo;
  PurchaseCount::Add(p, &PurchaseCount::door);
  if (anim) anim->SetTrigger("open");
  isBought = true;
  p->UpdateUI();
  Show(buyButton, false);
}

void puerta::ActionWithoutCost() {
  puerta* other = doorReference.get();
  // Here other is the door that was paid for, so the pair opens only if it names that door back
  // and the player stands there.
  if (isBought || !other || !other->inFrontOfdoor) return;
  Show(text, false);
  if (anim) anim->SetTrigger("open");
  isBought = true;
  // The player is taken from the paying door, as this one may not have met him.
  if (other->player) other->player->UpdateUI();
  Show(buyButton, false);
}

const OperationTable* puerta::Operations() const {
  static const OperationTable table = OperationTable::Of<puerta>({
      {"Action", &puerta::Action},
      {"ActionWithoutCost", &puerta::ActionWithoutCost},
  });
  return &table;
}

/*
 * Pays the player stored on entering the volume when the button is pressed, then disables the
 * volume so that the gift cannot be offered again.
 */
#include "quest/messageGift.h"

#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "player/Player.h"

using namespace platform;

void messageGift::OnTriggerEnter(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  player = other.gameObject->GetComponent<Player>();
  if (button) button->gameObject->SetActive(true);
}

void messageGift::OnTriggerExit(Collider&) {
  if (button) button->gameObject->SetActive(false);
}

void messageGift::getGift() {
  // Once: the player is forgotten with the volume, so a second press (or key) pays nothing.
  if (!player) return;
  player->points += 10000;
  // UpdateUI copies points into the HUD text, so it has to follow the addition.
  player->UpdateUI();
  if (button) button->gameObject->SetActive(false);
  if (col) col->SetEnabled(false);
  player = nullptr;
}

const OperationTable* messageGift::Operations() const {
  static const OperationTable table = OperationTable::Of<messageGift>({{"getGift", &messageGift::getGift}});
  return &table;
}

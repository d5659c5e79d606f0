/*
 * Fills one slot from the rocks counted on the Player and reports it to the pedestal. Entry stores
 * the player and offers the button unless the slot is full; PutRock then takes one rock, shows the
 * model and raises the pedestal's count.
 */
#include "quest/PutTheRock.h"

#include <string>

#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "quest/PutTheSphere.h"

using namespace platform;

void PutTheRock::OnTriggerEnter(Collider& other) {
  if (PutRockBool || !other.gameObject->CompareTag("Player")) return;
  if (PutText) {
    PutText->text = "Press to colocate the rock";
    PutText->gameObject->SetActive(true);
  }
  player = other.gameObject->GetComponent<Player>();
  if (PutButton) PutButton->gameObject->SetActive(true);
}

void PutTheRock::OnTriggerExit(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  if (PutText) PutText->gameObject->SetActive(false);
  player = nullptr;
  if (PutButton) PutButton->gameObject->SetActive(false);
}

void PutTheRock::PutRock() {
  if (!player) return;
  if (PutButton) PutButton->gameObject->SetActive(false);
  Player& p = *player;
  // With nothing to place, the message stays up but the button is already hidden; it comes back on
  // the next entry.
  if (p.FindedRocks == 0) {
    if (PutText) PutText->text = "You don't have enough rocks";
    return;
  }
  p.FindedRocks -= 1;
  if (ct) ct->text = std::to_string(p.FindedRocks) + "/4";
  if (PutText) PutText->gameObject->SetActive(false);
  if (putRock) putRock->SetActive(true);
  PutRockBool = true;
  if (putSphere) putSphere->rocks += 1;
  if (p.FindedRocks == 0) {
    if (ct) ct->gameObject->SetActive(false);
    if (rockImage) rockImage->gameObject->SetActive(false);
  }
  // Without a player a second call returns at the top, so the slot costs one rock and counts once.
  player = nullptr;
}

const OperationTable* PutTheRock::Operations() const {
  static const OperationTable table = OperationTable::Of<PutTheRock>({{"PutRock", &PutTheRock::PutRock}});
  return &table;
}

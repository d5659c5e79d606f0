/*
 * Lets the player pick up a rock and keeps the count on the Player. Entering the volume stores the
 * player and offers the button; grabRock needs that reference, raises both rock counters and
 * switches off the collider and the model. For the first and fourth rock it also sets firstRock,
 * which lets FixedUpdate count to 5 s and then hide the message and this object.
 */
#include "quest/FindRocks.h"

#include <string>

#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Player.h"

using namespace platform;

void FindRocks::FixedUpdate() {
  if (!firstRock) return;
  time += engine->time.fixedDeltaTime;
  if (time >= 5.0f) {
    if (RockText) RockText->gameObject->SetActive(false);
    gameObject->SetActive(false);
  }
}

void FindRocks::OnTriggerEnter(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  // Set, not shown: the first pick-up shows it.
  if (RockText) RockText->text = "Grab The 4 rocks and the sphere to activate the ritual";
  player = other.gameObject->GetComponent<Player>();
  if (GrabButton) GrabButton->gameObject->SetActive(true);
}

void FindRocks::OnTriggerExit(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  player = nullptr;
  if (GrabButton) GrabButton->gameObject->SetActive(false);
}

void FindRocks::grabRock() {
  if (!player) return;
  Player& p = *player;
  p.FindedRocks += 1;
  if (ct) {
    ct->text = std::to_string(p.FindedRocks) + "/4";
    ct->gameObject->SetActive(true);
  }
  // Placing a rock lowers FindedRocks but not this total, so 0 still means the first pick-up and 3
  // the fourth, even when rocks were placed in between.
  const int before = p.findedTotalRocks;
  p.findedTotalRocks += 1;
  if (before == 3) {
    if (RockText) {
      RockText->text = "Well done! go outside to activate the ritual";
      RockText->gameObject->SetActive(true);
    }
    firstRock = true;
  } else if (before == 0) {
    if (image) image->gameObject->SetActive(true);
    firstRock = true;
    if (RockText) RockText->gameObject->SetActive(true);
  }
  if (GrabButton) GrabButton->gameObject->SetActive(false);
  if (collider) collider->SetEnabled(false);
  if (rock) rock->SetActive(false);
  player = nullptr;
}

const OperationTable* FindRocks::Operations() const {
  static const OperationTable table = OperationTable::Of<FindRocks>({{"grabRock", &FindRocks::grabRock}});
  return &table;
}

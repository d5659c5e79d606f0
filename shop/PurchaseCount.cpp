/*
 * The member pointer selects the count, so one function serves every kind.
 */
#include "shop/PurchaseCount.h"

#include "player/Player.h"

void PurchaseCount::Add(const Player* player, int PurchaseCount::*kind) {
  if (!player) return;
  if (auto* count = player->gameObject->GetComponent<PurchaseCount>()) ++(count->*kind);
}

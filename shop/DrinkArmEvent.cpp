/*
 * Carries out the events of the drinking clips, which reach these methods by the names listed in
 * Operations. restore and health each end the drink by clearing the player's isDrinking, and
 * CutShort does so when the clip can't run to its end.
 */
#include "shop/DrinkArmEvent.h"

#include "platform/anim/Animation.h"
#include "player/Player.h"
#include "weapons/WeaponController.h"

using namespace platform;

void DrinkArmEvent::Start() {
  // A reference that is already set is kept; just an empty one is looked up among the parents.
  if (!player) player = gameObject->GetComponentInParent<Player>(true);
  if (!controller) controller = gameObject->GetComponentInParent<WeaponController>(true);
}

void DrinkArmEvent::bazinga() {
  if (controller) controller->bazinga();
}

void DrinkArmEvent::restore() {
  if (controller) controller->notBazinga();
  if (player) player->isDrinking = false;
  engine->log.Info("Bebida terminada: arma de vuelta");
}

void DrinkArmEvent::health() {
  if (!player) return;
  player->vida += 100;
  // Both values rise together, so damage already taken remains: 40 of 100 becomes 140 of 200.
  player->vidaPrivada += 100;
  player->isDrinking = false;
  player->UpdateUI();
  engine->log.Info("Bebida de vida: +100");
}

void DrinkArmEvent::CutShort() {
  if (player) player->isDrinking = false;
  if (auto* clips = GetComponent<Animation>(); clips && clips->IsPlaying()) clips->Stop();
  gameObject->SetActive(false);
}

const OperationTable* DrinkArmEvent::Operations() const {
  static const OperationTable table = OperationTable::Of<DrinkArmEvent>({
      {"bazinga", &DrinkArmEvent::bazinga},
      {"restore", &DrinkArmEvent::restore},
      {"health", &DrinkArmEvent::health},
  });
  return &table;
}

#include "zombies/SpawnActivator.h"

#include "platform/physics/Collider.h"
#include "shop/puerta.h"

using namespace platform;

void SpawnActivator::Start() {
  // A gate without a volume can never see the player leave: it keeps its points as the scene set
  // them (a single open area).
  bool hasVolume = false;
  for (Collider* c : gameObject->GetComponents<Collider>()) hasVolume = hasVolume || c->isTrigger;
  if (!hasVolume) return;
  for (const Ref<GameObject>& point : spawnPoint)
    if (point) point->SetActive(false);
}

void SpawnActivator::Switch(bool on) {
  for (const Ref<GameObject>& point : spawnPoint)
    if (point) point->SetActive(on);
  transformEnabled = on;
}

void SpawnActivator::OnTriggerStay(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  if (!puerta || puerta->isBought) Switch(true);
}

void SpawnActivator::OnTriggerExit(Collider& other) {
  if (other.gameObject->CompareTag("Player")) Switch(false);
}

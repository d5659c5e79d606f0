#include "zombies/SpawnActivator.h"

#include "platform/physics/Collider.h"
#include "shop/puerta.h"

using namespace platform;

void SpawnActivator::Start() {
  // A gate without a volume can never see the player leave: it keeps its points as the scene set
  // them (a single open area).
  bool hasVolume = false;
  for (Collider* c : gameObject->GetComponents<Collider>()) hasVolume = hasVolume || c->IsTrigger();
  if (!hasVolume) return;
  for (const Ref<GameObject>& point : spawnPoint)
    if (point) point->SetActive(false);
}

void SpawnActivator::Switch(bool on) {
  for (const Ref<GameObject>& point : spawnPoint)
    if (point) point->SetActive(on);
  transformEnabled = on;
}

void SpawnActivator::FixedUpdate() {
  if (!away_) return;
  if (!away_->ActiveInHierarchy()) {
    back_ = false;
    return;
  }
  // Shown again: physics reports him inside within one step, or he came back elsewhere.
  if (!back_) {
    back_ = true;
    touched_ = false;
    return;
  }
  if (!touched_) Switch(false);
  away_ = nullptr;
}

void SpawnActivator::OnTriggerEnter(Collider& other) {
  if (other.gameObject->CompareTag("Player")) touched_ = true;
}

void SpawnActivator::OnTriggerStay(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  touched_ = true;
  away_ = nullptr;
  if (!puerta || puerta->isBought) Switch(true);
}

void SpawnActivator::OnTriggerExit(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  // Hiding the player (his death) ends the contact, but he has not walked out: zombies keep
  // coming in his area, as they would if he still stood there.
  if (!other.gameObject->ActiveInHierarchy() || !other.IsEnabled()) {
    away_ = other.gameObject;
    back_ = false;
    return;
  }
  Switch(false);
}

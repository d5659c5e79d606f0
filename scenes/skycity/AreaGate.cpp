#include "scenes/skycity/AreaGate.h"

#include "platform/physics/Collider.h"
#include "zombies/SpawnActivator.h"

using namespace platform;

namespace scenes {

void AreaGate::Start() {
  if (!gate) gate = GetComponent<SpawnActivator>();
  Switch(false);
}

void AreaGate::FixedUpdate() {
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

void AreaGate::OnTriggerEnter(Collider& other) {
  if (other.gameObject->CompareTag("Player")) touched_ = true;
}

void AreaGate::OnTriggerStay(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  touched_ = true;
  away_ = nullptr;
  Switch(true);
}

void AreaGate::OnTriggerExit(Collider& other) {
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

void AreaGate::Switch(bool on) {
  if (!gate) return;
  for (const Ref<GameObject>& point : gate->spawnPoint)
    if (point) point->SetActive(on);
  gate->transformEnabled = on;
}

}  // namespace scenes

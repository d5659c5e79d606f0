#include "scenes/skycity/AreaGate.h"

#include "platform/physics/Collider.h"
#include "zombies/SpawnActivator.h"

using namespace platform;

namespace scenes {

void AreaGate::Start() {
  if (!gate) gate = GetComponent<SpawnActivator>();
  Switch(false);
}

void AreaGate::OnTriggerStay(Collider& other) {
  if (other.gameObject->CompareTag("Player")) Switch(true);
}

void AreaGate::OnTriggerExit(Collider& other) {
  if (other.gameObject->CompareTag("Player")) Switch(false);
}

void AreaGate::Switch(bool on) {
  if (!gate) return;
  for (const Ref<GameObject>& point : gate->spawnPoint)
    if (point) point->SetActive(on);
  gate->transformEnabled = on;
}

}  // namespace scenes

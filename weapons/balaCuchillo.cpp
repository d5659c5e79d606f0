#include "weapons/balaCuchillo.h"

#include "platform/physics/Collider.h"

using namespace platform;

void balaCuchillo::Update() {
  // Asked every frame; the first request wins, so the volume lives 0.4 s from its first frame.
  engine->Destroy(gameObject, 0.4f);
}

void balaCuchillo::OnTriggerEnter(Collider& other) {
  if (other.gameObject->CompareTag("Enemy")) engine->Destroy(gameObject);
}

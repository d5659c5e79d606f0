#include "zombies/NuclearBomb.h"

void NuclearBomb::Update() {
  if (activated) return;
  timeToActivate += engine->time.deltaTime;
  if (timeToActivate >= 30.0f) engine->Destroy(gameObject);
}

#include "zombies/InstaKill.h"

void InstaKill::Update() {
  if (activated) return;
  timeToActivate += engine->time.deltaTime;
  if (timeToActivate >= 30.0f) engine->Destroy(gameObject);
}

/*
 * Requests one delayed Destroy of its own object, then idles.
 */
#include "zombies/destraoyer.h"

void destraoyer::FixedUpdate() {
  if (requested_) return;
  requested_ = true;
  engine->Destroy(gameObject, time);
}

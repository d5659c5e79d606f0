/*
 * Looks up the head sphere and body box once and keeps the references.
 */
#include "zombies/EnemyCollider.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

void EnemyCollider::Start() {
  colliderCabeza = GetComponent<SphereCollider>();
  colliderCuerpo = GetComponent<BoxCollider>();
}

/*
 * Keeps its own object on the sphere's position each frame and hands the sphere to the player
 * standing in the volume. Entry stores the player, exit clears it, and grabSphere does nothing
 * without it.
 */
#include "quest/GrabSphere.h"

#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "player/Player.h"
#include "quest/DoNotTouch.h"

using namespace platform;

void GrabSphere::Update() {
  if (sphere) gameObject->transform.SetPosition(sphere->transform.Position());
}

void GrabSphere::OnTriggerEnter(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  player = other.gameObject->GetComponent<Player>();
  if (GrabButton) GrabButton->gameObject->SetActive(true);
}

void GrabSphere::OnTriggerExit(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  player = nullptr;
  if (GrabButton) GrabButton->gameObject->SetActive(false);
}

void GrabSphere::grabSphere() {
  if (!player) return;
  // The grab does not move the sphere, so the guard's position check would miss it without this
  // flag.
  if (dnt) dnt->robbed = true;
  player->FindedSphere = true;
  if (GrabButton) GrabButton->gameObject->SetActive(false);
  if (sphere) sphere->SetActive(false);
  gameObject->SetActive(false);
}

const OperationTable* GrabSphere::Operations() const {
  static const OperationTable table = OperationTable::Of<GrabSphere>({{"grabSphere", &GrabSphere::grabSphere}});
  return &table;
}

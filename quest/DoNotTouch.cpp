/*
 * Compares the sphere's position with the one stored at start on each physics step, and counts
 * time while they differ or robbed is set. Past 2 s it finds the spawner's operation by name,
 * calls it and disables script. The trigger callbacks only show and hide the text.
 */
#include "quest/DoNotTouch.h"

#include "platform/core/Operations.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"

using namespace platform;

void DoNotTouch::Start() {
  if (Sphere) SpherePos = Sphere->transform.Position();
  if (text) {
    text->text = "Don't Touch The Sphere";
    text->gameObject->SetActive(false);
  }
}

void DoNotTouch::FixedUpdate() {
  if (!Sphere) return;
  const Vector3 at = Sphere->transform.Position();
  // Exact comparison on purpose: any slide on the ground plane wakes the guard, a lift does not.
  if (at.x == SpherePos.x && at.z == SpherePos.z && !robbed) return;
  if (text) text->text = "You will assume the consequences";
  timer += engine->time.fixedDeltaTime;
  // Stays true on later steps, so a single spawn depends on script being disabled below.
  if (timer > 2.0f) {
    if (spawn) {
      if (const OperationTable* ops = spawn->Operations())
        if (const OperationTable::Fn* fn = ops->Find("Spawn")) (*fn)(*spawn);
    }
    if (script) script->SetEnabled(false);
  }
}

void DoNotTouch::OnTriggerEnter(Collider& other) {
  if (other.gameObject->CompareTag("Player") && text) text->gameObject->SetActive(true);
}

void DoNotTouch::OnTriggerExit(Collider& other) {
  if (other.gameObject->CompareTag("Player") && text) text->gameObject->SetActive(false);
}

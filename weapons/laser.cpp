/*
 * Redraws the beam on each update by casting a ray and moving both ends of the line.
 */
#include "weapons/laser.h"

#include "platform/physics/Physics.h"
#include "platform/render/LineRenderer.h"

using namespace platform;

void laser::Start() { lr = GetComponent<LineRenderer>(); }

void laser::Update() {
  // Without a line renderer there is nothing to draw, so the raycast is skipped too.
  if (!lr) return;
  const Vector3 from = transform->Position();
  const Vector3 forward = transform->Forward();
  lr->SetPosition(0, from);
  RaycastHit hit;
  // In the open the beam simply runs out of sight.
  const bool hitSomething = engine->Service<Physics>().Raycast(from, forward, hit);
  lr->SetPosition(1, hitSomething ? hit.point : from + forward * 5000.0f);
}

#include "weapons/WeaponSway.h"

#include "player/FirstPersonController2.h"

using namespace platform;

void WeaponSway::returnSway() {
  transform->SetLocalRotation(
      Quaternion::Slerp(transform->LocalRotation(), targetRotation, smooth * engine->time.deltaTime));
  if (fps) fps->lookInput = Vector2{};
}

void WeaponSway::FixedUpdate() {
  if (!fps) return;
  const float t = engine->time.deltaTime;
  mouseX = fps->lookInput.x * swayMultiplier;
  mouseY = fps->lookInput.y * swayMultiplier;
  // A finger that is looking turns the gun ten times less than the drag left over after it lifts.
  const float scale = fps->rightFingerId == -1 ? t : t / 10.0f;
  if (fps->rightFingerId == -1) returnSway();
  targetRotation =
      Quaternion::AngleAxis(-mouseY * scale, Vector3::right()) * Quaternion::AngleAxis(mouseX * scale, Vector3::up());
  transform->SetLocalRotation(Quaternion::Slerp(transform->LocalRotation(), targetRotation, smooth * t));
}

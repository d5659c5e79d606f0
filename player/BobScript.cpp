/*
 * Each fixed step turns look and move input into a small offset and tilt of the object's local
 * transform. GetInput must run first, since the sway steps read lookInput and the bob steps
 * walkInput; BobOffset then advances speedCurve before BobRotation reads it. The four results meet
 * in CompositePositionRotation, which eases the transform toward them.
 */
#include "player/BobScript.h"

#include <cmath>

#include "platform/input/Input.h"
#include "player/FirstPersonController.h"

using namespace platform;

// Without fps the bob counts as airborne.
bool BobScript::Grounded() const { return fps && fps->Grounded; }

void BobScript::FixedUpdate() {
  GetInput();
  Sway();
  SwayRotation();
  BobOffset();
  BobRotation();
  CompositePositionRotation();
}

void BobScript::GetInput() {
  Input& in = engine->Service<Input>();
  walkInput = Vector2{in.GetAxis("Horizontal"), in.GetAxis("Vertical")}.normalized();
  lookInput = Vector2{in.GetAxis("Mouse X"), in.GetAxis("Mouse Y")};
}

void BobScript::Sway() {
  auto limit = [this](float v) { return Mathf::Clamp(v, -maxStepDistance, maxStepDistance); };
  swayPos = {limit(lookInput.x * -step), limit(lookInput.y * -step), 0.0f};
}

void BobScript::SwayRotation() {
  auto limit = [this](float v) { return Mathf::Clamp(v, -maxRotationStep, maxRotationStep); };
  const float pitch = limit(lookInput.y * -rotationStep);
  const float yaw = limit(lookInput.x * -rotationStep);
  swayEulerRot = {pitch, yaw, yaw};
}

void BobScript::BobOffset() {
  Input& in = engine->Service<Input>();
  const float h = in.GetAxis("Horizontal"), v = in.GetAxis("Vertical");
  const bool grounded = Grounded();
  // Opposite axes cancel: h = 1 and v = -1 give k = 0 on the ground, so the phase creeps by the
  // constant 0.01 alone.
  const float k = grounded ? (h + v) * bobExaggeration : 1.0f;
  speedCurve += engine->time.deltaTime * k + 0.01f;
  bobPosition = {std::cos(speedCurve) * bobLimit.x * (grounded ? 1.0f : 0.0f) - walkInput.x * travelLimit.x,
                 std::sin(speedCurve) * bobLimit.y - v * travelLimit.y, -walkInput.y * travelLimit.z};
}

void BobScript::BobRotation() {
  const bool walking = walkInput.sqrMagnitude() >= 1e-10f;
  bobEulerRotation.x = multiplier.x * std::sin(2.0f * speedCurve) * (walking ? 1.0f : 0.5f);
  bobEulerRotation.y = walking ? multiplier.y * std::cos(speedCurve) : 0.0f;
  bobEulerRotation.z = walking ? multiplier.z * std::cos(speedCurve) * walkInput.x : 0.0f;
}

void BobScript::CompositePositionRotation() {
  const float t = engine->time.deltaTime;
  // Lerping from the current pose closes only part of the gap: with smooth 10 and a 0.02 s step, a
  // fifth of what remains.
  transform->SetLocalPosition(Vector3::Lerp(transform->LocalPosition(), swayPos + bobPosition, t * smooth));
  const Quaternion target = Quaternion::Euler(swayEulerRot) * Quaternion::Euler(bobEulerRotation);
  transform->SetLocalRotation(Quaternion::Slerp(transform->LocalRotation(), target, t * smoothRot));
}

/*
 * Each physics step reads the joystick's raw deflection and either advances the phase that drives
 * the camera's local x and y, or resets that phase and eases the camera back towards its local
 * origin.
 */
#include "player/HeadBob.h"

#include <cmath>

#include "platform/input/OnScreenJoystick.h"

using namespace platform;

void HeadBob::Start() {
  virtualJoystick = GetComponent<OnScreenJoystick>();
  if (playerCamera) UpdateHandleRectPosition(Vector3{});
}

void HeadBob::UpdateHandleRectPosition(Vector3 newPosition) {
  if (playerCamera) playerCamera->transform.SetLocalPosition({newPosition.x, newPosition.y, 0.0f});
}

void HeadBob::FixedUpdate() {
  if (!playerCamera) return;
  const float dt = engine->time.deltaTime;
  Vector2 raw = virtualJoystick ? virtualJoystick->RawDeflection() : Vector2{};
  Transform& cam = playerCamera->transform;
  // Squared length against 0.1, so bobbing starts at a deflection of about 0.32.
  if (raw.x * raw.x + raw.y * raw.y > 0.1f) {
    Vector3 p = cam.LocalPosition();
    cam.SetLocalPosition({std::sin(timer) * bobAmount, std::cos(2.0f * timer) * bobAmount, p.z});
    timer += bobSpeed * dt;
  } else {
    timer = 0.0f;
    cam.SetLocalPosition(Vector3::Lerp(cam.LocalPosition(), Vector3{}, Mathf::Clamp01(dt * 5.0f)));
  }
}

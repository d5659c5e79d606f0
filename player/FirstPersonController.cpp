/*
 * Walks the body in fixed steps: gravity changes the vertical velocity, a sphere test records
 * ground contact, and one controller move applies the walk and the fall together. Stick and sprint
 * state come from the MovementInput on the same object; without one the body gets no walking
 * motion and only falls.
 */
#include "player/FirstPersonController.h"

#include "platform/input/MovementInput.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"

using namespace platform;

void FirstPersonController::Start() {
  controller = GetComponent<CharacterController>();
  input = GetComponent<MovementInput>();
}

void FirstPersonController::FixedUpdate() {
  const float dt = engine->time.deltaTime;
  if (verticalVelocity < terminalVelocity) verticalVelocity += Gravity * dt;
  // The fall speed would otherwise grow for the whole game; a floor stops the body long before this.
  if (verticalVelocity < -terminalVelocity) verticalVelocity = -terminalVelocity;
  GroundedCheck();
  Move();
}

void FirstPersonController::GroundedCheck() {
  Vector3 p = gameObject->transform.Position();
  // The default negative offset raises the centre: it sits 0.14 above the origin, so with radius
  // 0.5 the sphere reaches 0.36 below it.
  Vector3 centre{p.x, p.y - GroundedOffset, p.z};
  Grounded = engine->Service<Physics>().CheckSphere(centre, GroundedRadius, GroundLayers, false);
}

void FirstPersonController::Move() {
  if (!controller) return;
  const float dt = engine->time.deltaTime;
  Vector2 move = input ? input->move : Vector2{};
  const bool moving = move.sqrMagnitude() >= 1e-10f;
  float target = input && input->sprint ? SprintSpeed : MoveSpeed;
  if (!moving) target = 0.0f;
  Vector3 v = controller->velocity;
  float current = Vector3{v.x, 0.0f, v.z}.magnitude();
  float magnitude = input && input->analogMovement ? move.magnitude() : 1.0f;
  if (current < target - 0.1f || current > target + 0.1f) {
    // Eases from the controller's velocity, not from the last speed. From rest toward 4, with dt
    // 0.02 and rate 10, the step covers a fifth of the gap and gives 0.8.
    float next = current + (target * magnitude - current) * Mathf::Clamp01(dt * SpeedChangeRate);
    speed = Mathf::Round(next * 1000.0f) / 1000.0f;
  } else {
    speed = target;
  }
  Vector3 direction{};
  if (moving) direction = gameObject->transform.Right() * move.x + gameObject->transform.Forward() * move.y;
  direction = direction.normalized();
  controller->Move(direction * (speed * dt) + Vector3{0.0f, verticalVelocity, 0.0f} * dt);
}

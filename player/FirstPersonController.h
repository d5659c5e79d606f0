#pragma once
#include "platform/core/Engine.h"

namespace platform {
class CharacterController;
class MovementInput;
}  // namespace platform

/// Walking with the move joystick through the character controller, with gravity and a ground check.
class FirstPersonController : public platform::Behaviour {
 public:
  float MoveSpeed = 4.0f;
  float SprintSpeed = 6.0f;
  float SpeedChangeRate = 10.0f;
  float Gravity = -15.0f;
  bool Grounded = true;
  float GroundedOffset = -0.14f;
  float GroundedRadius = 0.5f;
  unsigned GroundLayers = 1u;
  float speed = 0.0f;
  float verticalVelocity = 0.0f;
  float terminalVelocity = 53.0f;
  platform::Ref<platform::CharacterController> controller;
  platform::Ref<platform::MovementInput> input;

  void Start() override;
  void FixedUpdate() override;

  void GroundedCheck();
  void Move();
};

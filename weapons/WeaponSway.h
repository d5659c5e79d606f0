#pragma once
#include "platform/core/Engine.h"

class FirstPersonController2;

/// Turns the weapon holder slightly against touch-look movement and settles it back when no finger
/// looks. Settling also clears the look controller's input, so a new look touch starts from rest.
class WeaponSway : public platform::Behaviour {
 public:
  float smooth = 0.0f;
  float swayMultiplier = 0.0f;
  platform::Ref<FirstPersonController2> fps;
  float mouseX = 0.0f;
  float mouseY = 0.0f;
  platform::Quaternion targetRotation = platform::Quaternion::identity();

  void FixedUpdate() override;
  /// One settling step toward the current target; clears the look input.
  void returnSway();
};

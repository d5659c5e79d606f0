#pragma once
#include "platform/core/Engine.h"

namespace platform {
class OnScreenJoystick;
}

/// Moves the camera in a figure-eight while the move joystick is pushed, and eases it back at rest.
class HeadBob : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> playerCamera;
  float bobSpeed = 0.0f;
  float bobAmount = 0.05f;
  platform::Ref<platform::OnScreenJoystick> virtualJoystick;
  float timer = 0.0f;

  void Start() override;
  void FixedUpdate() override;

  /// Puts the camera at local (x, y, 0).
  void UpdateHandleRectPosition(platform::Vector3 newPosition);
};

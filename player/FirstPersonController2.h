#pragma once
#include "platform/core/Engine.h"
#include "platform/math/Vector2.h"

/// Touch look: a finger dragged on the right half of the screen turns the body and pitches the camera.
class FirstPersonController2 : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> cameraTransform;
  float hipcameraSensitivity = 0.0f;
  float adsCameraSensitivity = 0.0f;
  int rightFingerId = -1;
  float halfScreenWidth = 0.0f;
  platform::Vector2 lookInput;
  float cameraPitch = 0.0f;
  bool onAim = false;

  /// Also run again by the revival to restart the controller.
  void Start() override;
  void Update() override;

  void GetTouchInput();
  void LookAround();
};

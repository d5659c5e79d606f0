#pragma once
#include "platform/core/Engine.h"

/// Keeps the object's starting roll while its pitch and yaw follow its parent.
class LockRotation : public platform::Behaviour {
 public:
  platform::Quaternion initialRotation;

  void Start() override { initialRotation = gameObject->transform.Rotation(); }
  void LateUpdate() override {
    platform::Vector3 now = gameObject->transform.EulerAngles();
    gameObject->transform.SetRotation(platform::Quaternion::Euler(now.x, now.y, initialRotation.eulerAngles().z));
  }
};

#pragma once
#include "platform/core/Engine.h"

/// Kicks the gun (and, scaled, the camera) at every shot and lets both spring back; softer and
/// stiffer while aiming.
class Recoil : public platform::Behaviour {
 public:
  // Designer values.
  float recoilX = 0.0f;
  float recoilY = 0.0f;
  float recoilZ = 0.0f;
  float cameraRecoil = 0.0f;
  float kickBackZ = 0.0f;
  float snappiness = 0.0f;
  float returnAumount = 0.0f;
  /// The camera that follows the recoil (may be empty).
  platform::Ref<platform::GameObject> cam;

  // Run-time state.
  platform::Vector3 currentRotation;
  platform::Vector3 targetRotation;
  platform::Vector3 currentPosition;
  platform::Vector3 targetPosition;
  platform::Vector3 initialPosition;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float ss = 0.0f, ra = 0.0f, cr = 0.0f;
  bool isAds = false;
  /// The gun is aiming; written every step by the gun.
  bool isAiming = false;

  void Start() override;
  void FixedUpdate() override;
  /// One shot's kick.
  void recoil();
};

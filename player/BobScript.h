/*
 * Public fields hold both the tuning limits and the intermediate results that each fixed step
 * hands from one method to the next.
 */
#pragma once
#include "platform/core/Engine.h"
#include "platform/math/Vector2.h"

class FirstPersonController;

/// Sways the held gun against look movement and bobs it with walking, from the named input axes.
class BobScript : public platform::Behaviour {
 public:
  platform::Ref<FirstPersonController> fps;
  float step = 0.01f;
  // Caps the shift per axis: a look of 10 times step 0.01 gives 0.1, cut to 0.06.
  float maxStepDistance = 0.06f;
  platform::Vector3 swayPos;
  float rotationStep = 4.0f;
  float maxRotationStep = 5.0f;
  platform::Vector3 swayEulerRot;
  float smooth = 10.0f;
  float smoothRot = 12.0f;
  // Phase in radians for the bob's sines and cosines, carried from step to step.
  float speedCurve = 0.0f;
  platform::Vector3 travelLimit{0.025f, 0.025f, 0.025f};
  platform::Vector3 bobLimit{0.01f, 0.01f, 0.01f};
  platform::Vector3 bobPosition;
  float bobExaggeration = 0.0f;
  platform::Vector3 multiplier;
  platform::Vector3 bobEulerRotation;
  platform::Vector2 walkInput;
  platform::Vector2 lookInput;

  void FixedUpdate() override;

  void GetInput();
  void Sway();
  void SwayRotation();
  void BobOffset();
  void BobRotation();
  void CompositePositionRotation();

 private:
  bool Grounded() const;
};

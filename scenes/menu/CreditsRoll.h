#pragma once
#include "platform/core/Engine.h"

/// Moves a UI rectangle with its object's animated local position, so an animation clip can roll
/// the credits (UI layout itself ignores the transform).
class CreditsRoll : public platform::Behaviour {
 public:
  void LateUpdate() override;
};

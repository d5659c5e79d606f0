#pragma once
#include "platform/core/Engine.h"

/// Tells the player's input component never to switch control schemes on its own, so a touch never
/// silences the keyboard mapping and the other way round.
class InputSetup : public platform::Behaviour {
 public:
  /// Set on awake rather than at start: the input of the first frame is read before any start runs,
  /// and a touch in that frame would otherwise already have switched the scheme for good.
  void Awake() override;
};

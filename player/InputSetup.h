#pragma once
#include "platform/core/Engine.h"

/// Tells the player's input component never to switch control schemes on its own, so a touch never
/// silences the keyboard mapping and the other way round.
class InputSetup : public platform::Behaviour {
 public:
  void Start() override;
};

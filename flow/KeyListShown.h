#pragma once
#include "platform/core/Engine.h"

/// The options' key list is for keyboards: while the touch screen is the device in use it is
/// hidden (a phone player has no keys to bind, and its rows are too small for a finger); a key,
/// a mouse button or a game controller brings it back.
class KeyListShown : public platform::Behaviour {
 public:
  /// The key list (its rows, status line, swap question and reset button).
  platform::Ref<platform::GameObject> keys;

  void OnEnable() override;
  void Update() override;

 private:
  void Follow();
};

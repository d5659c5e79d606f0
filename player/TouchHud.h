#pragma once
#include <cstdint>

#include "platform/core/Engine.h"

/// Shows the on-screen touch controls (the buttons and the move joystick under one object) only
/// while the touch screen is the device in use: the keyboard and mouse or a game controller hide
/// them, the first touch brings them back. The HUD's counters and texts are not under it and stay.
/// Whatever a control was holding is let go before it hides.
class TouchHud : public platform::Behaviour {
 public:
  /// The object holding every touch control.
  platform::Ref<platform::GameObject> controls;

  void Update() override;
};

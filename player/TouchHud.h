#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace platform {
class Text;
}

/// Shows the on-screen touch controls (the buttons and the move joystick under one object) only
/// while the touch screen is the device in use: the keyboard and mouse or a game controller hide
/// them, the first touch brings them back. The HUD's counters and texts are not under it and stay.
/// Whatever a control was holding is let go before it hides. A counter that lives on a control (the
/// grenade stock on GREN) is shown meanwhile by a stand-in on the HUD, so no count goes missing.
class TouchHud : public platform::Behaviour {
 public:
  struct StandIn {
    /// The counter on a touch control, and the HUD text that shows it while the controls are hidden.
    platform::Ref<platform::Text> counter;
    platform::Ref<platform::Text> text;
    /// Put before the count ("Grenades: ").
    std::string label;
  };
  /// The object holding every touch control.
  platform::Ref<platform::GameObject> controls;
  std::vector<StandIn> standIns;

  void Update() override;
};

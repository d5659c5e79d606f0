#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

namespace platform {

class Input;
class MovementInput;

/// Maps keyboard and mouse into the movement input holder and tracks the active control scheme.
///
/// Schemes are "KeyboardMouse" and "Touch". While the scheme is "KeyboardMouse", W A S D / arrows
/// write the move vector, Left Shift the sprint flag and mouse motion the look vector, each only when
/// its value changes (so an on-screen joystick's value is not overwritten by an idle keyboard). With
/// automatic switching (the default) the scheme follows the device used last; the game turns that
/// off so a touch never silences the keyboard and the other way round.
class PlayerInput : public Component {
 public:
  /// The holder written; found on the same object when left empty.
  Ref<MovementInput> movement;
  /// When set, the scheme stays where it is (defaultControlScheme unless SwitchCurrentControlScheme).
  bool neverAutoSwitchControlSchemes = false;
  /// Scheme at start.
  std::string defaultControlScheme = "KeyboardMouse";

  PlayerInput() = default;
  PlayerInput(const PlayerInput& o);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// The scheme in use.
  const std::string& currentControlScheme() const { return scheme_; }
  /// Switches scheme by hand (also when automatic switching is off).
  void SwitchCurrentControlScheme(const std::string& scheme) { scheme_ = scheme; }

  /// Called by Input right after it sampled the frame.
  void Sample(const Input& input);

 private:
  std::string scheme_;
  Vector2 lastMove_;
  bool lastSprint_ = false;
  bool lookMoving_ = false;
};

}  // namespace platform

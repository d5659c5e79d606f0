#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace platform {

/// The movement input holder: what on-screen controls and the keyboard mapping want the player to do.
/// Movement code reads it on every step; writers are the move joystick, the sprint control and
/// PlayerInput.
class MovementInput : public Component {
 public:
  /// Walking direction, x right and y forward, length at most 1 from the joystick.
  Vector2 move;
  /// Look amount written by look controls.
  Vector2 look;
  /// Sprint held.
  bool sprint = false;
  /// Designer setting: walk at the stick's deflection instead of full speed.
  bool analogMovement = false;

  /// Sets the move vector.
  void MoveInput(Vector2 value) { move = value; }
  /// Sets the look vector.
  void LookInput(Vector2 value) { look = value; }
  /// Sets the sprint flag.
  void SprintInput(bool value) { sprint = value; }
};

}  // namespace platform

#pragma once
#include "platform/core/Engine.h"
#include "platform/math/Vector2.h"

namespace platform {
class UIRect;
}

/// The bot's fingers on the touch screen: one on the look pad (the right half of the screen), one
/// on the move joystick, one on the fire button and one for taps on the other controls. Every touch
/// goes through platform Input, as a player's would.
class Hands {
 public:
  struct Finger {
    int id = 0;
    bool down = false;
    platform::Vector2 position;
  };
  /// Frames a tap or a semi-automatic trigger pull stays down.
  static constexpr int kTapFrames = 2;
  /// Frames between two taps, so a switch or a reload can take effect first.
  static constexpr int kTapCooldown = 18;

  explicit Hands(platform::Engine& engine) : engine_(engine) {}

  Finger look{11, false, {}}, stick{12, false, {}}, fire{13, false, {}}, tap{14, false, {}};
  /// The look finger has been down for a whole frame (a press on it may follow).
  bool lookReady = false;

  void Down(Finger& f, platform::Vector2 at);
  void MoveTo(Finger& f, platform::Vector2 at);
  void Up(Finger& f);
  /// Lets go of the look, stick and fire fingers (the tap finger stays as it is).
  void LetGo();
  /// Forgets every finger (after a scene load took the HUD away).
  void Reset();

  /// Puts the look finger down on a free spot of the right half when it is up. True when it went
  /// down this frame (nothing else may go down in that frame).
  bool PlaceLookFinger();
  /// Turns the view by dragging the look finger; it lifts when it runs out of room.
  void Steer(float yawDeg, float pitchDeg, float maxTurnPerFrame);
  /// Finds the move joystick once per scene.
  void FindStick();
  /// Holds the stick finger at a deflection (x right, y forward; 1 is full).
  void Stick(platform::Vector2 move);
  /// The centre of a named on-screen control, when it is shown.
  bool ButtonCentre(const char* name, platform::Vector2& out) const;
  /// Taps an on-screen control with the tap finger: down on one frame, up on the next.
  void TapControl(const platform::GameObject& control);

 private:
  bool FreeForLook(platform::Vector2 p) const;

  platform::Engine& engine_;
  platform::Vector2 lookHome_;
  platform::Ref<platform::UIRect> stickRect_;
};

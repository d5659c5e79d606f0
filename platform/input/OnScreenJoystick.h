#pragma once
#include <functional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class MovementInput;
class UIRect;

/// The on-screen move joystick. While a pointer holds it, the pointer's offset from the container's
/// pivot, divided by the container's size and multiplied by 2.5, is the raw deflection (kept as
/// is); that limited to length 1, inverted per axis if asked and multiplied by magnitudeMultiplier is
/// written to the movement input holder's move vector. Releasing writes (0, 0) and zeroes the raw
/// deflection. Code listeners are not copied with a template.
class OnScreenJoystick : public PointerReceiver {
 public:
  /// Area whose size scales the deflection (this object's rectangle when empty).
  Ref<UIRect> containerRect;
  /// Knob moved to the limited deflection times joystickRange (may be empty).
  Ref<UIRect> handleRect;
  /// Knob travel in canvas units at full deflection.
  float joystickRange = 50.0f;
  float magnitudeMultiplier = 1.0f;
  bool invertXOutputValue = false;
  bool invertYOutputValue = false;
  /// Receives the move vector (may be empty).
  Ref<MovementInput> output;

  OnScreenJoystick() = default;
  OnScreenJoystick(const OnScreenJoystick& o);

  /// Offset / size x 2.5 before the length limit; zero while released.
  Vector2 RawDeflection() const { return raw_; }
  /// The value last written to the move vector.
  Vector2 Output() const { return output_; }
  /// Held by a pointer now.
  bool IsHeld() const { return held_; }
  /// Adds a code listener for every value written.
  void AddListener(std::function<void(Vector2)> fn) { listeners_.push_back(std::move(fn)); }

  void OnDisable() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 private:
  void Follow(Vector2 position);
  void Write(Vector2 value);
  Vector2 raw_;
  Vector2 output_;
  bool held_ = false;
  std::vector<std::function<void(Vector2)>> listeners_;
};

}  // namespace platform

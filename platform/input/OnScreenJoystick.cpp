/*
 * Turns pointer presses and drags on a UI area into a steering vector. Press and drag both go
 * through Follow, which ends in Write; release sends zero through the same Write, so the holder
 * and the listeners get identical values.
 */
#include "platform/input/OnScreenJoystick.h"

#include "platform/core/GameObject.h"
#include "platform/input/MovementInput.h"
#include "platform/ui/Bindings.h"
#include "platform/ui/UIRect.h"

namespace platform {

// The copy starts unheld with zero deflection, whatever the source is doing.
OnScreenJoystick::OnScreenJoystick(const OnScreenJoystick& o)
    : PointerReceiver(o),
      containerRect(o.containerRect),
      handleRect(o.handleRect),
      joystickRange(o.joystickRange),
      magnitudeMultiplier(o.magnitudeMultiplier),
      invertXOutputValue(o.invertXOutputValue),
      invertYOutputValue(o.invertYOutputValue),
      output(o.output) {}

void OnScreenJoystick::Follow(Vector2 position) {
  const UIRect* area = containerRect ? containerRect.get() : GetComponent<UIRect>();
  if (!area) return;
  const Rect r = area->ScreenRect();
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  const Vector2 centre{r.x + r.width * area->Pivot().x, r.y + r.height * area->Pivot().y};
  const Vector2 offset = position - centre;
  // On a 200-wide area, a pointer 40 right of the pivot gives 40 / 200 * 2.5 = 0.5; full
  // deflection comes at 80.
  raw_ = {offset.x / r.width * 2.5f, offset.y / r.height * 2.5f};
  const Vector2 limited = Vector2::ClampMagnitude(raw_, 1.0f);
  Vector2 value = limited;
  if (invertXOutputValue) value.x = -value.x;
  if (invertYOutputValue) value.y = -value.y;
  Write(value * magnitudeMultiplier);
  // The knob ignores inversion and multiplier, so it still moves toward the pointer.
  if (UIRect* h = handleRect.get()) h->SetAnchoredPosition(limited * joystickRange);
}

void OnScreenJoystick::Write(Vector2 value) {
  // Stored before notifying, so a listener calling Output() reads the new value.
  output_ = value;
  if (MovementInput* m = output.get()) m->MoveInput(value);
  NotifyAll<Vector2>(listeners_, value);
}

void OnScreenJoystick::OnPointerDown(const PointerEventData& e) {
  held_ = true;
  Follow(e.position);
}

void OnScreenJoystick::OnDrag(const PointerEventData& e) {
  // After OnDisable, drags do nothing until a new press.
  if (held_) Follow(e.position);
}

void OnScreenJoystick::OnPointerUp(const PointerEventData&) {
  held_ = false;
  raw_ = {};
  Write({});
  if (UIRect* h = handleRect.get()) h->SetAnchoredPosition({});
}

void OnScreenJoystick::OnDisable() {
  // Hidden sticks stop steering, but the holder keeps its value: the game releases controls itself.
  held_ = false;
}

}  // namespace platform

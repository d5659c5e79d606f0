/*
 * Turns pointer events into bound operations and code listeners. A press sets the held flag that
 * Tint reads, a release clears it, and a click goes through Click, the same path code uses.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Bindings.h"
#include "platform/ui/Graphic.h"

namespace platform {

// The held flag is left out too, so a copy of a pressed button starts released.
Button::Button(const Button& o)
    : PointerReceiver(o),
      interactable(o.interactable),
      onPress(o.onPress),
      onRelease(o.onRelease),
      onClick(o.onClick),
      targetGraphic(o.targetGraphic),
      normalColor(o.normalColor),
      pressedColor(o.pressedColor),
      disabledColor(o.disabledColor) {}

void Button::Click() {
  if (!IsActiveAndEnabled() || !interactable) return;
  InvokeAll(onClick);
  NotifyAll<>(clickListeners_);
}

Color Button::Tint() const {
  if (!interactable) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

void Button::OnPointerDown(const PointerEventData&) {
  if (!interactable) return;
  pressed_ = true;
  InvokeAll(onPress);
}

void Button::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  InvokeAll(onRelease);
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

}  // namespace platform

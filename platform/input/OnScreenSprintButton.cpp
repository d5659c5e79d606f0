/*
 * Press and release write the sprint flag straight to the holder, or do nothing when output yields
 * none.
 */
#include "platform/input/OnScreenSprintButton.h"

#include "platform/input/MovementInput.h"

namespace platform {

void OnScreenSprintButton::OnPointerDown(const PointerEventData&) {
  if (MovementInput* m = output.get()) m->SprintInput(true);
}

void OnScreenSprintButton::OnPointerUp(const PointerEventData&) {
  if (MovementInput* m = output.get()) m->SprintInput(false);
}

}  // namespace platform

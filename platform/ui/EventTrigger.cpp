/*
 * Forwards each of the five pointer events the same way: bound operations first, without event
 * data, then code callbacks with the event.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/ui/Bindings.h"

namespace platform {

// The callback lists are left out and start empty in the copy.
EventTrigger::EventTrigger(const EventTrigger& o)
    : PointerReceiver(o),
      onPointerDown(o.onPointerDown),
      onPointerUp(o.onPointerUp),
      onPointerEnter(o.onPointerEnter),
      onPointerExit(o.onPointerExit),
      onPointerClick(o.onPointerClick) {}

void EventTrigger::OnPointerDown(const PointerEventData& e) {
  InvokeAll(onPointerDown);
  // The template argument is spelled out because deducing it from e would give a plain value type,
  // which conflicts with the callbacks' reference parameter.
  NotifyAll<const PointerEventData&>(pointerDownCallbacks, e);
}

void EventTrigger::OnPointerUp(const PointerEventData& e) {
  InvokeAll(onPointerUp);
  NotifyAll<const PointerEventData&>(pointerUpCallbacks, e);
}

void EventTrigger::OnPointerEnter(const PointerEventData& e) {
  InvokeAll(onPointerEnter);
  NotifyAll<const PointerEventData&>(pointerEnterCallbacks, e);
}

void EventTrigger::OnPointerExit(const PointerEventData& e) {
  InvokeAll(onPointerExit);
  NotifyAll<const PointerEventData&>(pointerExitCallbacks, e);
}

void EventTrigger::OnPointerClick(const PointerEventData& e) {
  InvokeAll(onPointerClick);
  NotifyAll<const PointerEventData&>(pointerClickCallbacks, e);
}

}  // namespace platform

#pragma once
#include <functional>
#include <vector>

#include "platform/core/Operations.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

/// Calls bound operations (and code callbacks) on raw pointer events: what the scene uses for
/// press-and-hold controls (fire, aim, sprint, the look pad). Every event is passed on as it comes,
/// so a fresh pointer-up always releases whatever a press started.
/// Code callbacks are not copied with a template (they belong to the object that added them).
class EventTrigger : public PointerReceiver {
 public:
  std::vector<BoundOperation> onPointerDown, onPointerUp, onPointerEnter, onPointerExit, onPointerClick;
  std::vector<std::function<void(const PointerEventData&)>> pointerDownCallbacks, pointerUpCallbacks,
      pointerEnterCallbacks, pointerExitCallbacks, pointerClickCallbacks;

  EventTrigger() = default;
  EventTrigger(const EventTrigger& o);

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace platform

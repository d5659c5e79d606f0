#pragma once
#include "platform/ui/UIElement.h"
#include "platform/math/Vector2.h"

namespace platform {

class GameObject;

/// Which button a pointer event comes from (touches count as Left).
enum class PointerButton { Left, Right, Middle };

/// What a pointer event carries. Object pointers are valid only during the call.
struct PointerEventData {
  /// Touch finger id, or -1 / -2 / -3 for the left / right / middle mouse button.
  int pointerId = -1;
  /// Pixels from the screen's lower-left corner.
  Vector2 position;
  /// Motion since the pointer's last event.
  Vector2 delta;
  /// Where the pointer went down.
  Vector2 pressPosition;
  PointerButton button = PointerButton::Left;
  /// Object that received the pointer-down, if any.
  GameObject* pointerPress = nullptr;
  /// Object the pointer is over, if any.
  GameObject* pointerEnter = nullptr;
};

/// Base of every component that takes pointer events. The event system finds the topmost UI element
/// under a pointer and delivers to the receivers on it or, failing that, on its nearest parent that
/// has some. Down, drag and up go to the object that took the down (per pointer); click follows an up
/// over that same object; enter and exit follow the pointer.
class PointerReceiver : public UIElement {
 public:
  std::uint8_t Roles() const override { return kReceiver; }
  virtual void OnPointerDown(const PointerEventData& /*e*/) {}
  virtual void OnPointerUp(const PointerEventData& /*e*/) {}
  virtual void OnPointerEnter(const PointerEventData& /*e*/) {}
  virtual void OnPointerExit(const PointerEventData& /*e*/) {}
  virtual void OnPointerClick(const PointerEventData& /*e*/) {}
  /// The pointer moved while this object holds its press.
  virtual void OnDrag(const PointerEventData& /*e*/) {}
};

}  // namespace platform

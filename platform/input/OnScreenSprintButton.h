#pragma once
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class MovementInput;

/// An on-screen control that holds the movement input holder's sprint flag while pressed.
class OnScreenSprintButton : public PointerReceiver {
 public:
  Ref<MovementInput> output;

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
};

}  // namespace platform

#pragma once
#include "platform/core/Operations.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerEvents.h"

namespace platform {
class MovementInput;
}

/// A touch pad on the HUD that writes the movement input holder's look vector from pointer motion.
class FixedTouchField : public platform::PointerReceiver {
 public:
  platform::Ref<platform::MovementInput> fps;
  platform::Vector2 TouchDist;
  platform::Vector2 PointerOld;
  int PointerId = 0;
  bool Pressed = false;
  bool toque = false;
  platform::Vector2 saved;

  void Update() override;
  void OnPointerEnter(const platform::PointerEventData& e) override;
  void OnPointerExit(const platform::PointerEventData& e) override;
  void PressedButton();
  void UpButton();

  const platform::OperationTable* Operations() const override;

 private:
  void SetLook(platform::Vector2 v);
};

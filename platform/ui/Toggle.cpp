/*
 * Holds an on/off state and keeps the linked graphic's enabled flag equal to it, running change
 * actions only on a real change.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Bindings.h"
#include "platform/ui/Graphic.h"

namespace platform {

Toggle::Toggle(const Toggle& o)
    : PointerReceiver(o), interactable(o.interactable), allowSwitchOff(o.allowSwitchOff), graphic(o.graphic), onValueChanged(o.onValueChanged),
      isOn_(o.isOn_) {}

void Toggle::SetIsOn(bool value) {
  if (value == isOn_) return;
  isOn_ = value;
  ShowGraphic();
  InvokeAll(onValueChanged);
  NotifyAll<bool>(listeners_, value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn_ = value;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  // This limits clicks only: SetIsOn can still turn such a toggle off.
  if (!interactable || (isOn_ && !allowSwitchOff)) return;
  SetIsOn(!isOn_);
}

}  // namespace platform

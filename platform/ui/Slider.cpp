/*
 * Turns pointer positions, fractions and plain numbers into one constrained value, and shows it by
 * moving the anchors of the fill and the knob. Pointer events become a fraction of the slider's
 * width and end in SetValue, which alone runs the change actions.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Bindings.h"
#include "platform/ui/UIRect.h"

namespace platform {

Slider::Slider(const Slider& o)
    : PointerReceiver(o),
      interactable(o.interactable),
      minValue(o.minValue),
      maxValue(o.maxValue),
      wholeNumbers(o.wholeNumbers),
      fillRect(o.fillRect),
      handleRect(o.handleRect),
      onValueChanged(o.onValueChanged),
      value_(o.value_) {}

float Slider::Constrain(float v) const {
  // The bounds may be given in reverse, but std::clamp needs them in order.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? Mathf::Round(v) : v;
}

void Slider::SetValue(float v) {
  v = Constrain(v);
  // Compared after constraining: with wholeNumbers, 2.3 over a stored 2 becomes 2 and fires
  // nothing.
  if (v == value_) return;
  value_ = v;
  Layout();
  InvokeAll(onValueChanged);
  NotifyAll<float>(listeners_, v);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Constrain(v);
  Layout();
}

float Slider::NormalizedValue() const { return Mathf::InverseLerp(minValue, maxValue, value_); }

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue, maxValue, t)); }

void Slider::Layout() {
  const float t = NormalizedValue();
  if (UIRect* f = fillRect.get()) {
    f->SetAnchorMin({0.0f, 0.0f});
    f->SetAnchorMax({t, 1.0f});
  }
  if (UIRect* h = handleRect.get()) {
    h->SetAnchorMin({t, 0.0f});
    h->SetAnchorMax({t, 1.0f});
  }
}

void Slider::FollowPointer(const PointerEventData& e) {
  if (!interactable) return;
  const UIRect* r = GetComponent<UIRect>();
  if (!r) return;
  const Rect area = r->ScreenRect();
  // An area without width would make the division below meaningless.
  if (area.width <= 0.0f) return;
  SetNormalizedValue((e.position.x - area.x) / area.width);
}

void Slider::OnPointerDown(const PointerEventData& e) { FollowPointer(e); }

void Slider::OnDrag(const PointerEventData& e) { FollowPointer(e); }

}  // namespace platform

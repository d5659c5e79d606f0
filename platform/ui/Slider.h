#pragma once
#include <functional>
#include <vector>

#include "platform/core/Operations.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class UIRect;

/// A horizontal slider from minValue (left) to maxValue (right). Pressing or dragging sets the value
/// from the pointer's x. The value is clamped to the range (and rounded half to even with
/// wholeNumbers); change actions run only when it changes. Code listeners are not copied.
class Slider : public PointerReceiver {
 public:
  bool interactable = true;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  /// Filled part, stretched from the left to the value (may be empty).
  Ref<UIRect> fillRect;
  /// Knob, anchored at the value (may be empty).
  Ref<UIRect> handleRect;
  std::vector<BoundOperation> onValueChanged;

  Slider() = default;
  Slider(const Slider& o);

  float Value() const { return value_; }
  /// Sets the value (clamped, rounded); runs the change actions when it changes.
  void SetValue(float v);
  /// Sets the value without running anything.
  void SetValueWithoutNotify(float v);
  /// The value as a fraction of the range.
  float NormalizedValue() const;
  void SetNormalizedValue(float t);
  /// Adds a code listener that receives the new value.
  void AddListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }

  void Awake() override { Layout(); }
  // Again at start: objects made at run time set their references after Awake.
  void Start() override { Layout(); }
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

 private:
  float Constrain(float v) const;
  void Layout();
  void FollowPointer(const PointerEventData& e);
  float value_ = 0.0f;
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace platform

#pragma once
#include <functional>
#include <vector>

#include "platform/core/Operations.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class Graphic;

/// An on/off switch. A click flips it; setting it to the state it already has fires nothing, which is
/// what lets two toggles whose change actions set each other settle. onValueChanged runs after the new
/// state is in place. Code listeners are not copied with a template.
class Toggle : public PointerReceiver {
 public:
  bool interactable = true;
  /// Whether a click may turn it off. Off for one choice among several (radio buttons): a click on
  /// the chosen one then does nothing, and only choosing another turns it off (by its action).
  bool allowSwitchOff = true;
  /// Shown while on (the checkmark); may be empty.
  Ref<Graphic> graphic;
  std::vector<BoundOperation> onValueChanged;

  Toggle() = default;
  Toggle(const Toggle& o);

  bool IsOn() const { return isOn_; }
  /// Sets the state; runs the change actions only when it changes.
  void SetIsOn(bool value);
  /// Sets the state without running anything (scene building).
  void SetIsOnWithoutNotify(bool value);
  /// Adds a code listener that receives the new state.
  void AddListener(std::function<void(bool)> fn) { listeners_.push_back(std::move(fn)); }

  void Awake() override { ShowGraphic(); }
  // Again at start: objects made at run time set their references after Awake.
  void Start() override { ShowGraphic(); }
  void OnPointerClick(const PointerEventData& e) override;

 private:
  void ShowGraphic();
  bool isOn_ = false;
  std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace platform

#pragma once
#include <functional>
#include <vector>

#include "platform/core/Operations.h"
#include "platform/core/Ref.h"
#include "platform/ui/Color.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class Graphic;

/// An on-screen button. onPress runs on pointer-down, onRelease on every pointer-up it receives (held
/// or not, so a fresh release always lets go), onClick on an up over the button after a down on it.
/// A button that is not interactable ignores presses and clicks; releases still pass.
/// Code listeners are not copied with a template.
class Button : public PointerReceiver {
 public:
  bool interactable = true;
  std::vector<BoundOperation> onPress, onRelease, onClick;
  /// The graphic tinted by the button's state (the image on the same object when empty).
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  Button() = default;
  Button(const Button& o);

  /// Adds a code listener to the click.
  void AddListener(std::function<void()> fn) { clickListeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { clickListeners_.clear(); }
  /// Clicks it as a tap would (when active, enabled and interactable); bots and tests use this.
  void Click();
  /// Held down by a pointer now.
  bool IsPressed() const { return pressed_; }
  /// The tint for the target graphic in the current state.
  Color Tint() const;

  void OnDisable() override { pressed_ = false; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;

 private:
  std::vector<std::function<void()>> clickListeners_;
  bool pressed_ = false;
};

}  // namespace platform

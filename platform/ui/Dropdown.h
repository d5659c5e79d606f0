#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Operations.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Rect.h"

namespace platform {

class Text;

/// A text dropdown. A click opens the list of options below it (above when there is no room); the
/// next press picks the option under it, or closes the list when it misses. The caption shows the
/// selected option's text. Change actions run only when the value changes. Code listeners are not
/// copied.
class Dropdown : public PointerReceiver {
 public:
  struct OptionData {
    std::string text;
  };

  bool interactable = true;
  std::vector<OptionData> options;
  /// Shows the selected option's text (may be empty).
  Ref<Text> captionText;
  std::vector<BoundOperation> onValueChanged;

  Dropdown() = default;
  Dropdown(const Dropdown& o);

  /// Index of the selected option.
  int Value() const { return value_; }
  /// Selects an option (clamped to the list); runs the change actions when it changes.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  /// Appends options by text.
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  /// Writes the selected option's text into the caption.
  void RefreshShownValue();
  /// Adds a code listener that receives the new index.
  void AddListener(std::function<void(int)> fn) { listeners_.push_back(std::move(fn)); }

  /// Opens / closes the option list.
  void Show();
  void Hide();
  bool IsExpanded() const { return expanded_; }
  /// Screen rectangle of option row i while expanded.
  Rect OptionRect(int i) const;

  void Awake() override { RefreshShownValue(); }
  // Again at start: objects made at run time set their references after Awake.
  void Start() override { RefreshShownValue(); }
  void OnDisable() override { Hide(); }
  void OnPointerClick(const PointerEventData& e) override;

 private:
  int Constrain(int v) const;
  int value_ = 0;
  bool expanded_ = false;
  std::vector<std::function<void(int)>> listeners_;
};

}  // namespace platform

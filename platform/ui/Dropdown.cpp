/*
 * Keeps the selected index, the caption and the open state of an option list in step. Selection
 * goes through Constrain, then the caption, then the change actions; opening and closing are
 * reported to the UI system, which holds the expanded dropdown.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/ui/Bindings.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"

namespace platform {

// The open state is not copied: a copy starts closed, as the UI system was never told about it.
Dropdown::Dropdown(const Dropdown& o)
    : PointerReceiver(o),
      interactable(o.interactable),
      options(o.options),
      captionText(o.captionText),
      onValueChanged(o.onValueChanged),
      value_(o.value_) {}

// An empty list gives 0, since clamp would otherwise get an upper bound of -1, below its lower
// one.
int Dropdown::Constrain(int v) const {
  if (options.empty()) return 0;
  return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int v) {
  v = Constrain(v);
  if (v == value_) return;
  // Index and caption are updated first, so the change actions already see the new selection.
  value_ = v;
  RefreshShownValue();
  InvokeAll(onValueChanged);
  NotifyAll<int>(listeners_, v);
}

void Dropdown::SetValueWithoutNotify(int v) {
  value_ = Constrain(v);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options.push_back({t});
  RefreshShownValue();
}

// Resets the index without running change actions, so a following SetValue(0) counts as no change.
void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  Text* caption = captionText.get();
  if (!caption) return;
  caption->text = value_ < static_cast<int>(options.size()) ? options[static_cast<std::size_t>(value_)].text : "";
}

void Dropdown::Show() {
  if (expanded_ || !IsActiveAndEnabled() || !interactable || options.empty()) return;
  expanded_ = true;
  engine->Service<UISystem>().SetExpanded(this);
}

void Dropdown::Hide() {
  if (!expanded_) return;
  expanded_ = false;
  if (UISystem* ui = engine->FindService<UISystem>()) ui->SetExpanded(nullptr);
}

// Row 0 is at the top either way. With a box at y = 100, height 30 and three options, the rows sit
// at 70, 40 and 10; at y = 40 they would reach -50, so they go above, at 130, 100 and 70.
Rect Dropdown::OptionRect(int i) const {
  const UIRect* r = GetComponent<UIRect>();
  const Rect box = r ? r->ScreenRect() : Rect{};
  const float h = box.height;
  const float below = box.y - h * static_cast<float>(options.size());
  if (below >= 0.0f) return {box.x, box.y - h * static_cast<float>(i + 1), box.width, h};
  return {box.x, box.y + h * static_cast<float>(options.size() - static_cast<std::size_t>(i)), box.width, h};
}

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (!interactable) return;
  if (expanded_) {
    Hide();
  } else {
    Show();
  }
}

}  // namespace platform

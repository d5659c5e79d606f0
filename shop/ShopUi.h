#pragma once
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// Showing and hiding a station's prompt and buttons is activating their objects.
namespace shop_ui {

inline void Show(const platform::Ref<platform::Text>& t, bool on) {
  if (t) t->gameObject->SetActive(on);
}
inline void Show(const platform::Ref<platform::Button>& b, bool on) {
  if (b) b->gameObject->SetActive(on);
}
inline void Say(const platform::Ref<platform::Text>& t, const std::string& what) {
  if (t) t->text = what;
}

}  // namespace shop_ui

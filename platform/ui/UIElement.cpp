/*
 * Passes an element's change on to the engine's UI system, if there is one.
 */
#include "platform/ui/UIElement.h"

#include "platform/core/Engine.h"
#include "platform/ui/UISystem.h"

namespace platform {

void UIElement::TellLayout(Role what) {
  if (!engine) return;
  if (UISystem* ui = engine->FindService<UISystem>()) ui->ElementChanged(keptNode_, what);
}

}  // namespace platform

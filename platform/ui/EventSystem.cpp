/*
 * A thin front for the UI system: enabling registers this component there, disabling unregisters
 * it, and the queries and releases are passed on. Current gives null when the engine has no UI
 * system.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/Engine.h"
#include "platform/ui/UISystem.h"

namespace platform {

void EventSystem::OnEnable() { engine->Service<UISystem>().Register(this); }

void EventSystem::OnDisable() {
  if (UISystem* ui = engine->FindService<UISystem>()) ui->Unregister(this);
}

EventSystem* EventSystem::Current(Engine& engine) {
  UISystem* ui = engine.FindService<UISystem>();
  return ui ? ui->CurrentEventSystem() : nullptr;
}

void EventSystem::ReleaseAllUnder(GameObject* root) { engine->Service<UISystem>().ReleaseAllUnder(root); }

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  return engine->Service<UISystem>().IsPointerOverUI(pointerId);
}

}  // namespace platform

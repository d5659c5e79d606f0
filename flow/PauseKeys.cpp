#include "flow/PauseKeys.h"

#include "flow/PauseMenu.h"
#include "platform/input/Input.h"

using namespace platform;

void PauseKeys::Start() {
  if (!menu) menu = gameObject->GetComponent<PauseMenu>();
}

void PauseKeys::Update() {
  if (!menu) return;
  const Input& in = engine->Service<Input>();
  if (!in.GetKeyDown(KeyCode::Escape) && !in.GetKeyDown(KeyCode::P)) return;
  if (menu->IsPaused()) {
    menu->Continue();
  } else if (!menu->buttonCanvas || menu->buttonCanvas->ActiveInHierarchy()) {
    // Only while the HUD (and its pause button) is up: not over the death camera's screens.
    menu->Pause();
  }
}

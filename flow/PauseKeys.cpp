#include "flow/PauseKeys.h"

#include "flow/PauseMenu.h"
#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "player/ControlActions.h"

using namespace platform;

void PauseKeys::Start() {
  if (!menu) menu = gameObject->GetComponent<PauseMenu>();
}

void PauseKeys::Update() {
  if (!menu) return;
  const Input& in = engine->Service<Input>();
  if (controls::Bindings(*engine).listening) return;  // the key is for a rebinding
  const bool pressed = in.GetKeyDown(KeyCode::Escape) || in.GetKeyDown(controls::Key(*engine, controls::kPause)) ||
                       in.GetKeyDown(KeyCode::PadStart) ||
                       in.GetKeyDown(controls::Bindings(*engine).Pad(controls::kPause));
  if (!pressed) return;
  if (menu->IsPaused()) {
    menu->Continue();
  } else if (!menu->buttonCanvas || menu->buttonCanvas->ActiveInHierarchy()) {
    // Only while the HUD (and its pause button) is up: not over the death camera's screens.
    menu->Pause();
  }
}

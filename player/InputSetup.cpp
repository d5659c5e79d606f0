#include "player/InputSetup.h"

#include "platform/input/PlayerInput.h"

using namespace platform;

void InputSetup::Start() {
  if (auto* p = GetComponent<PlayerInput>()) p->neverAutoSwitchControlSchemes = true;
}

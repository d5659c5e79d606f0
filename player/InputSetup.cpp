/*
 * Sets one flag on the PlayerInput beside it, if present.
 */
#include "player/InputSetup.h"

#include "platform/input/PlayerInput.h"

using namespace platform;

void InputSetup::Awake() {
  if (auto* p = GetComponent<PlayerInput>()) p->neverAutoSwitchControlSchemes = true;
}

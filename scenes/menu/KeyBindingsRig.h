#pragma once
#include "platform/core/Engine.h"

class KeyRebinder;

namespace scenes {

/// The key list of the options' controls tab: a row per action (its key and pad button; a click
/// rebinds it), the rebinding's status line, the swap question and "Reset keys". Hung from the
/// top of parent at x; hidden while the touch screen is the device in use.
KeyRebinder* BuildKeyBindings(platform::Engine& engine, platform::Transform* parent, float x);

}  // namespace scenes

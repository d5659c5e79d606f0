#pragma once
#include "platform/core/Engine.h"

class PadNavigator;

namespace scenes {

/// Makes a canvas playable with a game controller: a PadNavigator on it and its highlight, drawn
/// over everything else on the canvas.
PadNavigator* AddPadFocus(platform::Engine& engine, platform::GameObject* canvas);

}  // namespace scenes

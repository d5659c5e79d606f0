#pragma once
#include "platform/core/Engine.h"
#include "platform/math/Vector2.h"

class TouchLayoutEditor;

namespace scenes {

struct PlayerRig;

/// The touch layout editor on the pause canvas: a stand-in for every control under the rig's
/// touch controls, the size and opacity buttons, "Reset" and "Done"; and the "Touch layout" button
/// that opens it, on the options' controls tab at pos.
TouchLayoutEditor* BuildTouchLayoutEditor(platform::Engine& engine, PlayerRig& rig, platform::Transform* pauseCanvas,
                                          platform::GameObject* optionsPanel, platform::Transform* controlsTab,
                                          platform::Vector2 pos);

}  // namespace scenes

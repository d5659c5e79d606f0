#pragma once

class PauseMenu;

namespace platform {
class Engine;
}

namespace scenes {

struct PlayerRig;

/// Builds the pause menu into a player rig: the pause button and the frame counter on the HUD, the
/// pause and options panels on a canvas of their own, PauseMenu and its desktop keys on the body.
/// The scene's post-processing volume (object "PostProcess", made when missing), its lights (object
/// "Lights", else "Sun") and its reflection probes are found now, so call it after the scene's
/// lighting is built.
PauseMenu* BuildPauseMenu(platform::Engine& engine, PlayerRig& rig);

}  // namespace scenes

#pragma once

namespace platform {
class Engine;
}

namespace scenes {

/// Name of the shooting range for the desktop raycast gun: mouse and keys, standing zombies, a
/// laser sight and the aim assist's indicator.
inline constexpr const char* kRaycastRange = "RaycastRange";

/// Registers the shooting range.
void RegisterRaycastRange(platform::Engine& engine);

}  // namespace scenes

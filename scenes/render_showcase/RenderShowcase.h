#pragma once

namespace platform {
class Engine;
}

namespace scenes {

/// Name of the rendering test scene: a walled yard, two dozen walking figures, a held gun.
inline constexpr const char* kRenderShowcase = "RenderShowcase";
/// Layer of the first-person gun, drawn only by the weapon camera.
inline constexpr int kWeaponLayer = 10;

/// Registers the rendering test scene (and the raycast gun's range beside it).
void RegisterRenderShowcase(platform::Engine& engine);

}  // namespace scenes

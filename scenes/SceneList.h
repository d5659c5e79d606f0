#pragma once

namespace platform {
class Engine;
}

namespace scenes {

/// Registers every scene of the game with the engine's scene registry.
void RegisterAll(platform::Engine& engine);

/// Name of the scene the game starts in.
inline constexpr const char* kFirstScene = "Menu";

}  // namespace scenes

#pragma once

namespace platform {
class Engine;
}

namespace scenes {

/// Name of the runner's own small scene.
inline constexpr const char* kRunnerArena = "RunnerArena";
/// The scene the headless runner starts in when none is named: the game's own first scene, the menu.
inline constexpr const char* kRunnerDefaultScene = "UFPS_SkyCity";

/// A walled 36 x 36 m yard with crates for cover, the player rig in the middle, and the round
/// spawner with its spawn points along the walls and the zombie templates: a stable scene for the
/// runner's tests and benchmarks that does not move when the real maps change.
void BuildRunnerArena(platform::Engine& engine);

/// Registers "RunnerArena" with the engine's scene registry.
void RegisterRunnerArena(platform::Engine& engine);

}  // namespace scenes

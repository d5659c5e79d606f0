#pragma once

namespace platform {

/// The game-facing clock. The engine writes every field but timeScale once per frame and per fixed step;
/// game code reads them and may write timeScale (0 freezes game time and fixed steps).
struct Time {
  /// Game clock: scaled seconds since the scene was loaded (the step's time inside fixed steps).
  float time = 0.0f;
  /// Scaled frame time; inside fixed steps it is the fixed step.
  float deltaTime = 0.0f;
  /// Wall-clock frame time, unaffected by timeScale.
  float unscaledDeltaTime = 0.0f;
  /// Wall-clock seconds since the engine started.
  float unscaledTime = 0.0f;
  /// Seconds of scaled time per physics step.
  float fixedDeltaTime = 0.02f;
  /// Scaled time of the current or last fixed step.
  float fixedTime = 0.0f;
  /// Global speed of game time: 1 normal, 0.5 slow motion, 0 frozen.
  float timeScale = 1.0f;
  /// Frames run since the engine started.
  long frameCount = 0;
  /// True while fixed updates and the physics step run.
  bool inFixedTimeStep = false;
};

}  // namespace platform

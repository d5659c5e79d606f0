#pragma once

namespace platform {

/// Slack allowed when a timer that sums step or frame times is compared with a threshold in
/// seconds. A float step summed in double drifts far less (about 1e-6 s a minute), and the float
/// timers left sum 8 s to within 7e-6 s, while a step or a frame is hundreds of times longer; so a
/// whole-step sum meets its threshold on the step it names and no other step moves across it.
inline constexpr double kTimerSlack = 5e-5;

/// Whether a summed timer has reached a threshold (elapsed >= threshold, forgiving the rounding).
inline bool TimerReached(double elapsed, double threshold) { return elapsed >= threshold - kTimerSlack; }

/// Whether a summed timer is past a threshold (elapsed > threshold: reaching it is not enough).
inline bool TimerPassed(double elapsed, double threshold) { return elapsed > threshold + kTimerSlack; }

/// The game-facing clock. The engine writes every field but timeScale once per frame and per fixed step;
/// game code reads them and may write timeScale (0 freezes game time and fixed steps).
struct Time {
  /// Game clock: scaled seconds since the scene was loaded (the step's time inside fixed steps, a whole
  /// number of steps times the step).
  double time = 0.0;
  /// Scaled frame time; inside fixed steps it is the fixed step.
  float deltaTime = 0.0f;
  /// Wall-clock frame time, unaffected by timeScale.
  float unscaledDeltaTime = 0.0f;
  /// Wall-clock seconds since the engine started.
  double unscaledTime = 0.0;
  /// Seconds of scaled time per physics step.
  float fixedDeltaTime = 0.02f;
  /// Scaled time of the current or last fixed step.
  double fixedTime = 0.0;
  /// Global speed of game time: 1 normal, 0.5 slow motion, 0 frozen.
  float timeScale = 1.0f;
  /// Frames run since the engine started.
  long frameCount = 0;
  /// True while fixed updates and the physics step run.
  bool inFixedTimeStep = false;
};

}  // namespace platform

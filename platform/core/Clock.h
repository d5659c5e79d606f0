#pragma once

namespace platform {

/// Running totals of the game clock, kept in double so long runs do not drift. Fixed time is a
/// whole number of steps times the step (counted from the last change of the step length), so
/// step times never gather rounding.
struct ClockState {
  double time = 0.0;          ///< scaled time of the current frame
  double fixedTime = 0.0;     ///< scaled time of the last fixed step
  double unscaledTime = 0.0;  ///< wall time fed in so far
  long long fixedSteps = 0;   ///< steps taken since stepOrigin
  double stepOrigin = 0.0;    ///< fixed time at which the current step length took over
  double step = 0.0;          ///< the step length fixedSteps counts (0 before the first frame)
};

/// Scaled time of step number n counted as ClockState::fixedSteps counts.
inline double StepTime(const ClockState& state, long long n) {
  return state.stepOrigin + static_cast<double>(n) * state.step;
}

/// What one frame of the clock gives the loop.
struct ClockTick {
  float deltaTime = 0.0f;          ///< scaled frame time
  float unscaledDeltaTime = 0.0f;  ///< wall frame time (after the slow-frame cap)
  int fixedSteps = 0;              ///< fixed steps to run this frame
  long long firstStep = 0;         ///< number of the first of them, for StepTime
};

/// Clock parameters.
struct ClockConfig {
  float fixedStep = 0.02f;        ///< physics step in scaled seconds
  float maximumDeltaTime = 0.25f; ///< longest wall frame the clock accepts
  int maxFixedSteps = 10;         ///< steps per frame beyond which game time is dropped
};

/// Pure clock: advances the state by one wall-clock frame at the given time scale.
/// When more than maxFixedSteps steps would be due, the game clock is pulled back so the
/// game runs slower instead of spiralling.
ClockTick AdvanceClock(ClockState& state, double wallDelta, float timeScale, const ClockConfig& config);

/// Restarts the game clock at 0 (a scene load); wall time runs on.
void RestartGameClock(ClockState& state);

}  // namespace platform

#include "platform/core/Clock.h"

#include <algorithm>

namespace platform {

ClockTick AdvanceClock(ClockState& state, double wallDelta, float timeScale, const ClockConfig& config) {
  ClockTick tick;
  double wall = std::clamp(wallDelta, 0.0, static_cast<double>(config.maximumDeltaTime));
  double scale = std::max(0.0f, timeScale);
  state.unscaledTime += wall;
  tick.unscaledDeltaTime = static_cast<float>(wall);

  double delta = wall * scale;
  state.time += delta;
  const double step = config.fixedStep;
  if (step != state.step) {
    // A new step length counts from where the old one stopped.
    state.stepOrigin = state.fixedTime;
    state.fixedSteps = 0;
    state.step = step;
  }
  // A small tolerance so frames of exactly one step do not miss it to rounding.
  const double tolerance = step * 1e-6;
  int steps = 0;
  if (step > 0.0) {
    while (StepTime(state, state.fixedSteps + 1) <= state.time + tolerance) {
      if (steps == config.maxFixedSteps) {
        double drop = state.time - state.fixedTime;
        if (drop > 0.0) {
          state.time -= drop;
          delta -= drop;
        }
        break;
      }
      ++state.fixedSteps;
      state.fixedTime = StepTime(state, state.fixedSteps);
      ++steps;
    }
  }
  tick.deltaTime = static_cast<float>(delta);
  tick.fixedSteps = steps;
  tick.firstStep = state.fixedSteps - steps + 1;
  return tick;
}

void RestartGameClock(ClockState& state) {
  state.time = 0.0;
  state.fixedTime = 0.0;
  state.fixedSteps = 0;
  state.stepOrigin = 0.0;
}

}  // namespace platform

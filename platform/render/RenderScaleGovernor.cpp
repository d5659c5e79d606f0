/*
 * Averages frame times over a window of wall time, then moves the render scale by at most one step
 * between a floor and the pixel ratio's ceiling.
 */
#include "platform/render/RenderScaleGovernor.h"

#include <algorithm>

namespace platform {

float RenderScaleGovernor::Ceiling(float devicePixelRatio) {
  return devicePixelRatio > 1.0f ? 1.0f / devicePixelRatio : 1.0f;
}

float RenderScaleGovernor::Observe(float current, float devicePixelRatio, double frameSeconds) {
  const float ceiling = Ceiling(devicePixelRatio);
  // At a ratio of 2.625 the ceiling is 0.381 and half of it 0.19, so minimum lifts the floor to
  // 0.25.
  const float lowest = std::min(ceiling, std::max(minimum, ceiling * floorFraction));
  if (current > ceiling) {
    spent_ = 0.0;
    frames_ = 0;
    return ceiling;
  }
  spent_ += std::max(0.0, frameSeconds);
  ++frames_;
  if (spent_ < window) return current;
  const double mean = spent_ / frames_;
  spent_ = 0.0;
  frames_ = 0;
  if (mean > slowFrame) return std::max(lowest, current * step);
  if (mean < quickFrame) return std::min(ceiling, current / step);
  return current;
}

}  // namespace platform

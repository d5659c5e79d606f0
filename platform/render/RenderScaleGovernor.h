#pragma once

namespace platform {

/// Chooses the 3D view's render scale where the screen's pixels are finer than its layout pixels (a
/// phone's browser, 2.625 device pixels per CSS pixel on a Pixel 7): never more than one rendered
/// pixel per layout pixel, lower while frames take longer than the budget, and back up toward that
/// ceiling once they are quick again. The UI keeps drawing at the screen's full resolution.
class RenderScaleGovernor {
 public:
  /// Frames slower than this on average (seconds) bring the scale down a step.
  double slowFrame = 1.0 / 28.0;
  /// Frames quicker than this on average let it rise a step.
  double quickFrame = 1.0 / 50.0;
  /// Wall time a judgement averages over, seconds.
  double window = 1.0;
  /// Factor of one step down (its inverse is a step up).
  float step = 0.85f;
  /// The lowest scale, as a fraction of the ceiling...
  float floorFraction = 0.5f;
  /// ...but never below the smallest scale the front end draws (nor above the ceiling).
  float minimum = 0.25f;

  /// The highest scale for a pixel ratio: one rendered pixel per layout pixel, and never above 1.
  static float Ceiling(float devicePixelRatio);
  /// Notes one frame of wall time and returns the scale to draw with from now on, given the one in
  /// use. A scale above the ceiling comes down to it at once; otherwise the scale changes only at the
  /// end of a window, by one step.
  float Observe(float current, float devicePixelRatio, double frameSeconds);

 private:
  double spent_ = 0.0;
  int frames_ = 0;
};

}  // namespace platform

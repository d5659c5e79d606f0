#pragma once
#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

/// Shakes the view after a blast: turns its own link of the camera chain (above the camera's look
/// pitch, below the recoil's kick, so neither is undone) by a shudder that dies away. Nearer blasts
/// shake harder; shakes add up to a limit.
class ViewShake : public platform::Behaviour {
 public:
  /// Largest turn, in degrees, at full strength.
  float maxAngle = 4.0f;
  /// Strength lost per second (from 1 to 0 in 1 / decay seconds).
  float decay = 1.0f;
  /// Strength now, 0..1.
  float strength = 0.0f;

  void Update() override;
  /// Adds a shake of a strength (0..1).
  void Shake(float amount);
  /// Shakes the scene's view for a blast at a point: full strength at the blast, none from reach
  /// metres on, falling with the square of the distance's share of reach.
  static void Blast(platform::Engine& engine, platform::Vector3 at, float amount, float reach);

 private:
  float t_ = 0.0f;
};

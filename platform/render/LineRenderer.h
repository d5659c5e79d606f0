#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Color.h"

namespace platform {

/// A straight two-point line drawn as a camera-facing strip (laser sights, tracers).
class LineRenderer : public Component {
 public:
  /// Number of points; this renderer always has two.
  static constexpr int positionCount = 2;
  /// Width at point 0, metres.
  float startWidth = 0.02f;
  /// Width at point 1, metres.
  float endWidth = 0.02f;
  /// Colour at point 0.
  Color startColor = Color::red();
  /// Colour at point 1.
  Color endColor = Color::red();
  /// Points are world positions when set, else local to the object.
  bool useWorldSpace = true;

  void OnEnable() override;
  void OnDisable() override;

  /// Sets point 0 or 1; other indices are ignored.
  void SetPosition(int index, Vector3 position);
  /// Point 0 or 1 as set (zero for other indices).
  Vector3 GetPosition(int index) const;
  /// Point 0 or 1 in world space.
  Vector3 WorldPosition(int index) const;

 private:
  Vector3 points_[2] = {Vector3{0, 0, 0}, Vector3{0, 0, 1}};
};

}  // namespace platform

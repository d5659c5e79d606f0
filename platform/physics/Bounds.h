#pragma once
#include "platform/math/Vector3.h"

namespace platform {

/// An axis-aligned box in world space, given by its centre and half size.
struct Bounds {
  Vector3 center{};
  /// Half the size along each axis.
  Vector3 extents{};

  /// Builds bounds from the lowest and highest corners.
  static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  Vector3 Size() const { return extents * 2.0f; }
  /// True when p lies inside or on the box.
  bool Contains(Vector3 p) const {
    Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  /// True when the two boxes overlap or touch.
  bool Intersects(const Bounds& o) const {
    Vector3 a = Min(), b = Max(), c = o.Min(), d = o.Max();
    return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
  }
  /// Grows the box to include p.
  void Encapsulate(Vector3 p) { *this = FromMinMax(Vector3::Min(Min(), p), Vector3::Max(Max(), p)); }
  /// Grows the box to include another box.
  void Encapsulate(const Bounds& o) {
    *this = FromMinMax(Vector3::Min(Min(), o.Min()), Vector3::Max(Max(), o.Max()));
  }
};

}  // namespace platform

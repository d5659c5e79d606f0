#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

/// A 4x4 matrix, column-major (m[column * 4 + row]), acting on column vectors.
struct Matrix4x4 {
  /// Elements, column-major; identity by default.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4x4 Identity() { return {}; }
  /// Translation, then rotation, then scale applied to a point (p' = T * R * S * p).
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  /// World-to-local matrix of an unscaled pose (a camera's or a light's view matrix).
  static Matrix4x4 WorldToLocal(Vector3 position, Quaternion rotation);
  /// Perspective projection of a left-handed view (z forward) into clip space with depth in [-1, 1].
  static Matrix4x4 Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
  /// Orthographic projection of a left-handed view box into clip space with depth in [-1, 1].
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);

  float& At(int row, int column) { return m[column * 4 + row]; }
  float At(int row, int column) const { return m[column * 4 + row]; }

  /// Product: applies o first, then this.
  Matrix4x4 operator*(const Matrix4x4& o) const;
  /// Transforms a point with the perspective divide.
  Vector3 MultiplyPoint(Vector3 p) const;
  /// Transforms a point ignoring the projective row (affine matrices).
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  /// Transforms a direction (no translation).
  Vector3 MultiplyVector(Vector3 v) const;
  /// General inverse; identity when the matrix is singular.
  Matrix4x4 Inverse() const;
};

/// A plane a*x + b*y + c*z + d = 0 with a unit normal; points with a positive distance are inside.
struct Plane {
  /// Unit normal pointing inside.
  Vector3 normal{0, 1, 0};
  /// Offset: distance = dot(normal, p) + d.
  float d = 0.0f;
  float Distance(Vector3 p) const { return Vector3::Dot(normal, p) + d; }
};

/// The six planes of a view-projection volume.
struct Frustum {
  /// Left, right, bottom, top, near, far.
  Plane planes[6];
  /// Planes of the clip volume of a view-projection matrix.
  static Frustum FromMatrix(const Matrix4x4& viewProjection);
  /// Whether a sphere touches the volume (conservative: may keep spheres just outside corners).
  bool Intersects(Vector3 centre, float radius) const {
    for (const Plane& p : planes)
      if (p.Distance(centre) < -radius) return false;
    return true;
  }
};

}  // namespace platform

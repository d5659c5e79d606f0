/*
 * Builds rotations from Euler angles, axes and directions, and blends or turns them by limited
 * steps. LookRotation goes through an orthonormal basis, while FromToRotation reduces to
 * AngleAxis. RotateTowards turns the result of Angle into a fraction for SlerpUnclamped, and the
 * blends end in Normalize to undo length drift. The two Vector3 methods at the end rotate a
 * direction with AngleAxis and treat length separately.
 */
#include "platform/math/Quaternion.h"

#include <cmath>

namespace platform {

namespace {

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// fmod keeps the sign, so -90 becomes 270. A tiny negative angle lands just under 360 and can
// round up to 360 as a float, which the last check turns into 0.
float WrapDegrees(double deg) {
  double r = std::fmod(deg, 360.0);
  if (r < 0.0) r += 360.0;
  float f = static_cast<float>(r);
  return f >= 360.0f ? 0.0f : f;
}

// Expects unit, mutually perpendicular axes. Each branch solves first for a component that is not
// small, since s is four times that component and divides the others. A half turn about y has
// diagonal (-1, 1, -1) and trace -1, so the m11 branch runs with s = 4 and qy = 1.
Quaternion FromBasis(Vector3 xa, Vector3 ya, Vector3 za) {
  // Columns are the rotated x, y and z axes.
  double m00 = xa.x, m01 = ya.x, m02 = za.x;
  double m10 = xa.y, m11 = ya.y, m12 = za.y;
  double m20 = xa.z, m21 = ya.z, m22 = za.z;
  double trace = m00 + m11 + m22;
  double qx, qy, qz, qw;
  if (trace > 0.0) {
    double s = std::sqrt(trace + 1.0) * 2.0;
    qw = 0.25 * s;
    qx = (m21 - m12) / s;
    qy = (m02 - m20) / s;
    qz = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    qw = (m21 - m12) / s;
    qx = 0.25 * s;
    qy = (m01 + m10) / s;
    qz = (m02 + m20) / s;
  } else if (m11 > m22) {
    double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    qw = (m02 - m20) / s;
    qx = (m01 + m10) / s;
    qy = 0.25 * s;
    qz = (m12 + m21) / s;
  } else {
    double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    qw = (m10 - m01) / s;
    qx = (m02 + m20) / s;
    qy = (m12 + m21) / s;
    qz = 0.25 * s;
  }
  return Quaternion::Normalize({static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
                                static_cast<float>(qw)});
}

Vector3 AnyPerpendicular(Vector3 v) {
  Vector3 c = Vector3::Cross(v, Vector3::right());
  // A v along the x axis has no usable cross product with right, so up takes over.
  if (c.sqrMagnitude() < 1e-8f) c = Vector3::Cross(v, Vector3::up());
  return c.normalized();
}

}  // namespace

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  // Quaternions hold half angles: Euler(0, 90, 0) gives y and w of about 0.707.
  double hx = ex * kDeg2Rad * 0.5, hy = ey * kDeg2Rad * 0.5, hz = ez * kDeg2Rad * 0.5;
  double sx = std::sin(hx), cx = std::cos(hx);
  double sy = std::sin(hy), cy = std::cos(hy);
  double sz = std::sin(hz), cz = std::cos(hz);
  // qy * qx * qz
  double w = cy * cx * cz + sy * sx * sz;
  double x = cy * sx * cz + sy * cx * sz;
  double y = sy * cx * cz - cy * sx * sz;
  double z = cy * cx * sz - sy * sx * cz;
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)};
}

Vector3 Quaternion::eulerAngles() const {
  double qx = x, qy = y, qz = z, qw = w;
  double n = qx * qx + qy * qy + qz * qz + qw * qw;
  // The matrix terms below assume unit length, so drift is removed first. An all-zero quaternion
  // skips this and comes out as zero angles.
  if (n > 0.0 && std::fabs(n - 1.0) > 1e-12) {
    double inv = 1.0 / std::sqrt(n);
    qx *= inv; qy *= inv; qz *= inv; qw *= inv;
  }
  double m12 = 2.0 * (qy * qz - qx * qw);
  double ax, ay, az;
  // m12 is minus the sine of the x angle. Within about 0.06 degrees of the poles the atan2 inputs
  // below shrink towards zero and their ratio loses meaning, hence the other branch.
  if (std::fabs(m12) < 0.9999995) {
    ax = std::asin(-m12);
    double m02 = 2.0 * (qx * qz + qy * qw), m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    double m10 = 2.0 * (qx * qy + qz * qw), m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: roll folds into yaw.
    ax = m12 < 0.0 ? 1.57079632679489661923 : -1.57079632679489661923;
    double m00 = 1.0 - 2.0 * (qy * qy + qz * qz), m20 = 2.0 * (qx * qz - qy * qw);
    ay = std::atan2(-m20, m00);
    az = 0.0;
  }
  return {WrapDegrees(ax * kRad2Deg), WrapDegrees(ay * kRad2Deg), WrapDegrees(az * kRad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
  float m = axis.magnitude();
  if (m < 1e-6f) return identity();
  double h = angle * kDeg2Rad * 0.5;
  // Dividing by the length lets callers pass an axis that is not normalised, as FromToRotation
  // does with its raw cross product.
  double s = std::sin(h) / m;
  return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s), static_cast<float>(axis.z * s),
          static_cast<float>(std::cos(h))};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 za = forward.normalized();
  if (za.sqrMagnitude() == 0.0f) return identity();
  // The order matters: up (0, 1, 0) crossed with forward (0, 0, 1) gives right (1, 0, 0); swapped,
  // it would give left.
  Vector3 xa = Vector3::Cross(up, za);
  if (xa.sqrMagnitude() < 1e-12f) {
    // Forward parallel to up: turn the plain forward onto it instead.
    return FromToRotation(Vector3::forward(), za);
  }
  xa = xa.normalized();
  // Recomputed because the given up need not be perpendicular to forward.
  Vector3 ya = Vector3::Cross(za, xa);
  return FromBasis(xa, ya, za);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 f = from.normalized(), t = to.normalized();
  if (f.sqrMagnitude() == 0.0f || t.sqrMagnitude() == 0.0f) return identity();
  float d = Mathf::Clamp(Vector3::Dot(f, t), -1.0f, 1.0f);
  // Nearly equal directions, about 0.08 degrees apart or less, count as the same. Nearly opposite
  // ones have no reliable cross product, so a half turn about some perpendicular is used.
  if (d > 0.999999f) return identity();
  if (d < -0.999999f) return AngleAxis(180.0f, AnyPerpendicular(f));
  Vector3 axis = Vector3::Cross(f, t);
  return AngleAxis(static_cast<float>(std::acos(d) * kRad2Deg), axis);
}

Quaternion Quaternion::Inverse(Quaternion q) {
  float n = Dot(q, q);
  if (n <= 0.0f) return identity();
  // The conjugate over the squared length, which also inverts a quaternion that is not of unit
  // length.
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from pushing
  // acos out of range. The dot is the cosine of half the angle, so the result is doubled.
  float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
  if (d > 0.999999f) return 0.0f;
  return static_cast<float>(std::acos(d) * 2.0 * kRad2Deg);
}

Quaternion Quaternion::Normalize(Quaternion q) {
  float n = std::sqrt(Dot(q, q));
  // Epsilon is the smallest positive float, so this catches just a zero length.
  if (n < Mathf::Epsilon) return identity();
  // One division: every bone's rotation passes through here every frame.
  const float inv = 1.0f / n;
  return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  // Negating b when the dot is negative picks the shorter arc without changing the rotation it
  // stands for.
  float s = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  return Normalize({a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                    a.w + (s * b.w - a.w) * t});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  double d = Dot(a, b);
  double bx = b.x, by = b.y, bz = b.z, bw = b.w;
  if (d < 0.0) {
    d = -d;
    bx = -bx; by = -by; bz = -bz; bw = -bw;
  }
  double wa, wb;
  // For close rotations the sine would be a near-zero divisor, so plain linear weights are used.
  // Otherwise, with theta at 60 degrees and t = 0.5, both weights are 0.5 / 0.866, about 0.577.
  if (d > 0.9995) {
    wa = 1.0 - t;
    wb = t;
  } else {
    double theta = std::acos(d);
    double st = std::sin(theta);
    wa = std::sin((1.0 - t) * theta) / st;
    wb = std::sin(t * theta) / st;
  }
  return Normalize({static_cast<float>(wa * a.x + wb * bx), static_cast<float>(wa * a.y + wb * by),
                    static_cast<float>(wa * a.z + wb * bz), static_cast<float>(wa * a.w + wb * bw)});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  // Also avoids dividing by zero below. An angle of 90 with a step of 30 gives t = 1/3; a negative
  // step gives a negative t and turns away from the target.
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegreesDelta / angle));
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  t = Mathf::Clamp01(t);
  float la = a.magnitude(), lb = b.magnitude();
  // A near-zero vector has no direction to turn, so the blend is linear.
  if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
  Vector3 da = a / la, db = b / lb;
  Vector3 axis = Cross(da, db);
  float d = Dot(da, db);
  // atan2 keeps small angles exact, so a slerp keeps closing in instead of stalling at acos's resolution.
  float theta = std::atan2(axis.magnitude(), d);
  // The cross product vanishes for both parallel and opposite directions; the sign of d tells them
  // apart, and opposite ones need a substitute axis.
  if (axis.sqrMagnitude() < 1e-14f) {
    if (d > 0.0f) return LerpUnclamped(a, b, t);
    axis = AnyPerpendicular(da);
  }
  Vector3 dir = Quaternion::AngleAxis(theta * t * Mathf::Rad2Deg, axis) * da;
  return dir * Mathf::LerpUnclamped(la, lb, t);
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta) {
  float lc = current.magnitude(), lt = target.magnitude();
  if (lc < 1e-6f || lt < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
  Vector3 dc = current / lc, dt = target / lt;
  Vector3 axis = Cross(dc, dt);
  float d = Dot(dc, dt);
  float theta = std::atan2(axis.magnitude(), d);
  float turn = std::fmin(theta, maxRadiansDelta);
  Vector3 dir = dc;
  // Takes the target direction itself, so the last step lands without rotation error.
  if (turn >= theta) {
    dir = dt;
  } else if (theta > 0.0f) {
    if (axis.sqrMagnitude() < 1e-14f) axis = AnyPerpendicular(dc);
    dir = Quaternion::AngleAxis(turn * Mathf::Rad2Deg, axis) * dc;
  }
  // Length moves independently of the turn: from 1 towards 3 with a limit of 0.5 it becomes 1.5.
  return dir * Mathf::MoveTowards(lc, lt, maxMagnitudeDelta);
}

}  // namespace platform

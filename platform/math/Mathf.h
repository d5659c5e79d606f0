#pragma once
#include <cmath>
#include <limits>

namespace platform {

/// Scalar helpers with the game's rounding and clamping conventions.
namespace Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
/// The game's own radian-to-degree factor (57.29578).
inline constexpr float Rad2Deg = 57.29578f;
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

/// Clamps value to [lo, hi].
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
/// Clamps an integer to [lo, hi].
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
/// Clamps value to [0, 1].
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
/// Linear interpolation with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
/// Linear interpolation without clamping t.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
/// Moves current toward target by at most maxDelta.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
/// Rounds half to even (banker's rounding), as the game's rounding helpers do.
inline double RoundHalfEven(double v) { return std::nearbyint(v); }
/// Rounds half to even.
inline float Round(float v) { return static_cast<float>(std::nearbyint(static_cast<double>(v))); }
/// Rounds half to even and converts to int.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(static_cast<double>(v))); }
/// Largest integer not above v.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
/// Smallest integer not below v.
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
/// Sign with Sign(0) == 1.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
/// Wraps t into [0, length).
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
/// Shortest signed difference between two angles in degrees.
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
/// True when a and b differ by less than a relative tolerance.
inline bool Approximately(float a, float b) {
  float m = std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
  return std::fabs(b - a) < m;
}

}  // namespace Mathf
}  // namespace platform

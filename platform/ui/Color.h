#pragma once
#include <algorithm>

namespace platform {

/// A linear RGBA colour with components in [0, 1] (UI graphics, materials, lights).
struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  /// Fully transparent black.
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  /// Component-wise blend from a to b by t clamped to [0, 1].
  static Color Lerp(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  /// Component-wise product (tinting).
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  /// Approximate equality: every component within 1e-4 (colours come from float arithmetic).
  bool operator==(Color o) const {
    auto near = [](float x, float y) { return (x > y ? x - y : y - x) < 1e-4f; };
    return near(r, o.r) && near(g, o.g) && near(b, o.b) && near(a, o.a);
  }
};

}  // namespace platform

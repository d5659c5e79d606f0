#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/ui/Color.h"

namespace platform {

/// Kind of light source.
enum class LightType : std::uint8_t { Directional, Point };

/// Shadows a light casts.
enum class LightShadows : std::uint8_t { None, Hard, Soft };

/// A real-time light: the sun (directional, shining along its forward axis) or a point lamp.
class Light : public Component {
 public:
  /// Kind of light.
  LightType type = LightType::Directional;
  /// Light colour.
  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  /// Brightness factor on the colour.
  float intensity = 1.0f;
  /// Reach of a point light in metres.
  float range = 10.0f;
  /// Shadows cast (the sun only).
  LightShadows shadows = LightShadows::Soft;
  /// How dark shadowed surfaces get, 0..1.
  float shadowStrength = 0.8f;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform

#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/Color.h"

namespace platform {

/// A procedural surface pattern, computed on the GPU from the surface position in metres. Radial is
/// a round spot fading to the edge of the mesh (flashes, glows, round holes): it sets the alpha.
enum class TextureKind : std::uint8_t { None, Checker, Noise, Stripes, Bricks, Grid, Radial };

/// How a surface combines with what lies behind it. Decals are alpha-blended surfaces laid on
/// others (bullet holes): drawn right after the opaque ones, pulled toward the eye, never shadowing.
enum class BlendMode : std::uint8_t { Opaque, Transparent, Additive, Decal };

/// Surface look shared by renderers; swapping a renderer's material is assigning another pointer.
struct Material {
  /// Name for logs and trace lines.
  std::string name;
  /// Base colour (alpha used by Transparent surfaces).
  Color color = Color::white();
  /// Light the surface gives off regardless of lighting (muzzle flashes, screens, lamps).
  Color emission = Color::black();
  /// Procedural pattern over the base colour.
  TextureKind texture = TextureKind::None;
  /// Pattern cells per metre.
  float textureScale = 1.0f;
  /// How far the pattern darkens the base colour, 0..1.
  float textureContrast = 0.3f;
  /// Specular highlight strength, 0..1.
  float smoothness = 0.1f;
  /// How the surface blends.
  BlendMode blend = BlendMode::Opaque;
  /// Ignores lights, shadows and fog darkening (flat colour plus emission).
  bool unlit = false;

  /// A new shared material.
  static std::shared_ptr<Material> Make(std::string name, Color color, TextureKind texture = TextureKind::None,
                                        float textureScale = 1.0f);
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace platform

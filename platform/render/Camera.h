#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Matrix4x4.h"
#include "platform/ui/Color.h"

namespace platform {

/// What a camera clears before it draws.
enum class CameraClearFlags : std::uint8_t { Skybox, SolidColor, Depth, Nothing };

/// Post-process anti-aliasing asked for by a camera; the desktop maps any mode but None to MSAA.
enum class AntialiasingMode : std::uint8_t { None, FastApproximate, SubpixelMorphological };

/// A view into the scene. Cameras draw in increasing depth; a higher camera that clears only depth
/// draws over the lower ones (the first-person gun's own camera).
class Camera : public Component {
 public:
  /// Vertical field of view in degrees.
  float fieldOfView = 60.0f;
  /// Below this aspect (width / height) the vertical field of view widens so the view stays as wide
  /// as at this aspect, and an upright screen does not crop the sides; 0 keeps it fixed.
  float minFovAspect = 0.0f;
  /// Nearest distance drawn, metres.
  float nearClipPlane = 0.3f;
  /// Farthest distance drawn, metres.
  float farClipPlane = 1000.0f;
  /// Drawing order: lower depth first.
  float depth = 0.0f;
  /// What is cleared before this camera draws.
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  /// Clear colour for SolidColor cameras.
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  /// Layers this camera draws.
  unsigned cullingMask = Layers::AllMask;
  /// Anti-aliasing this camera asks for.
  AntialiasingMode antialiasing = AntialiasingMode::None;
  /// Whether this camera draws real-time shadows.
  bool renderShadows = true;
  /// High-dynamic-range colour (kept for the settings; the desktop draws 8-bit colour).
  bool allowHDR = false;
  /// Whether post-processing volumes affect this camera.
  bool renderPostProcessing = true;

  void OnEnable() override;
  void OnDisable() override;

  /// World-to-camera matrix (the camera's pose, scale ignored).
  Matrix4x4 ViewMatrix() const;
  /// The vertical field of view drawn at a viewport aspect (fieldOfView, widened below minFovAspect).
  float VerticalFieldOfView(float aspect) const;
  /// Camera-to-clip matrix for a viewport aspect (width / height).
  Matrix4x4 ProjectionMatrix(float aspect) const;
  /// Viewport point of a world point: x, y in [0, 1] from the bottom left, z the depth in metres.
  Vector3 WorldToViewportPoint(Vector3 world, float aspect) const;
  /// Direction of the ray through a viewport point (x, y in [0, 1] from the bottom left).
  Vector3 ViewportPointToDirection(Vector2 viewport, float aspect) const;

  /// The first enabled camera tagged "MainCamera", or null.
  static Camera* Main(Engine& engine);
};

}  // namespace platform

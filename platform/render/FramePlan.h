#pragma once
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/DrawList.h"
#include "platform/render/Matrix4x4.h"
#include "platform/render/RenderScene.h"

namespace platform {

class Camera;
class Engine;
class Light;

/// A point light as a view uses it.
struct PointLightData {
  /// World position.
  Vector3 position;
  Color color;  ///< colour times intensity
  float range = 10.0f;
};

/// What one camera draws this frame.
struct CameraPass {
  /// The camera drawing.
  const Camera* camera = nullptr;
  /// World-to-clip matrix of the camera.
  Matrix4x4 viewProjection;
  /// Camera position.
  Vector3 eye;
  /// Whether this camera's surfaces receive the sun's shadow map.
  bool shadows = false;
  /// Instanced draws of the camera.
  DrawList list;
  /// Lines and particles, as camera-facing triangles.
  std::vector<LineVertex> lines;
  /// The eight point lights nearest the eye.
  std::vector<PointLightData> pointLights;
};

/// One frame's drawing decided on the CPU from the render state, with no GPU: the shadow pass, each
/// camera's instanced draws in depth order and the post effects. The desktop renderer submits it;
/// headless tests and benchmarks count it. Storage is reused from frame to frame.
class FramePlan {
 public:
  /// Most point lights a view uses.
  static constexpr int kMaxPointLights = 8;

  /// Plans a frame for a 3D view of width x height pixels (after the render scale).
  void Build(Engine& engine, int width, int height);

  /// Camera whose settings rule the frame (main camera, else the first).
  const Camera* main = nullptr;
  /// The sun, or null.
  const Light* sun = nullptr;
  /// Whether the sun casts a shadow map this frame.
  bool shadowPass = false;
  /// Shadow map edge in texels.
  int shadowResolution = 0;
  /// World-to-shadow-map matrix.
  Matrix4x4 lightViewProjection;
  /// Shadow casters.
  DrawList shadowList;
  /// Multisamples for the frame (from the main camera and the quality level).
  int antiAliasingSamples = 0;
  /// Blended post effects of the main camera.
  PostEffects post;

  int PassCount() const { return passCount_; }
  const CameraPass& Pass(int i) const { return passes_[static_cast<std::size_t>(i)]; }
  /// Draw calls of the 3D part: one per batch, a sky per camera that clears to it, one per camera
  /// with lines or particles, and the post-processing pass.
  int DrawCalls() const;
  /// Triangles of the 3D part.
  long Triangles() const;

 private:
  PlacedScene placed_;
  std::vector<CameraPass> passes_;
  int passCount_ = 0;
};

/// Light view-projection of a directional light covering the first `distance` metres of a camera's
/// view (a sphere around that slice, reaching back for tall casters), snapped to whole shadow texels
/// so that shadows hold still while the camera moves.
Matrix4x4 ShadowMatrix(const Camera& camera, const Light& sun, float aspect, float distance, int resolution);

}  // namespace platform

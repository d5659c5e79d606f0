/*
 * Plans a frame as plain data: one shadow pass fitted to the main camera, then one pass per camera
 * in depth order. Build settles the main camera, sun and shadow state first, because each camera's
 * pass reads them, and places the renderers once so that the shadow list and every camera cull the
 * same placements. DrawCalls and Triangles then add up what the last Build left behind.
 */
#include "platform/render/FramePlan.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

namespace platform {

// Encloses the view slice in a sphere rather than a box, so the radius depends on the lens and
// distance but not on where the camera looks. The texel size therefore stays constant as the
// camera turns, which the snapping relies on.
Matrix4x4 ShadowMatrix(const Camera& camera, const Light& sun, float aspect, float distance, int resolution) {
  // Bounding sphere of the slice of the view that receives shadows.
  float n = camera.nearClipPlane, f = std::max(std::min(distance, camera.farClipPlane), n + 0.01f);
  float t = std::tan(camera.VerticalFieldOfView(aspect) * Mathf::Deg2Rad * 0.5f);
  float zc = (n + f) * 0.5f;
  Vector3 farCorner{f * t * aspect, f * t, f}, nearCorner{n * t * aspect, n * t, n};
  float radius = std::max((farCorner - Vector3{0, 0, zc}).magnitude(), (nearCorner - Vector3{0, 0, zc}).magnitude());
  Vector3 centre = camera.transform->Position() + camera.transform->Forward() * zc;

  // A nearly vertical sun would be parallel to the usual up vector and leave the rotation
  // undefined, so forward takes its place.
  Vector3 dir = sun.transform->Forward().normalized();
  Quaternion rot = Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up());
  Vector3 ls = Quaternion::Inverse(rot) * centre;
  // World size of one texel: a radius of 20 at 2048 texels gives 40 / 2048, about 0.02. Only the
  // two axes across the light are rounded; depth along it does not shift texels.
  float texel = 2.0f * radius / static_cast<float>(std::max(resolution, 1));
  ls.x = std::floor(ls.x / texel) * texel;
  ls.y = std::floor(ls.y / texel) * texel;
  centre = rot * ls;
  const float behind = 80.0f;  // tall casters outside the slice still throw shadows into it
  Vector3 eye = centre - dir * (radius + behind);
  // The eye sits radius + 80 before the centre, so the sphere fills depths 80 to 80 + 2 * radius
  // and ends exactly at the far plane.
  return Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.1f, 2.0f * radius + behind) *
         Matrix4x4::WorldToLocal(eye, rot);
}

void FramePlan::Build(Engine& engine, int width, int height) {
  RenderScene& scene = engine.Service<RenderScene>();
  RenderSettings& settings = engine.Service<RenderSettings>();
  const float aspect = static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));

  std::vector<Camera*> cameras = scene.CamerasByDepth();
  main = scene.MainCamera();
  if (!main && !cameras.empty()) main = cameras.front();
  sun = scene.Sun();
  antiAliasingSamples = main ? settings.AntiAliasingSamples(*main) : 0;
  post = main ? scene.BlendedPostEffects(*main) : PostEffects{};

  // Every renderer's matrix and bounds once, for the shadow pass and every camera; while the list of
  // renderers holds, those that did not move keep theirs from the last frame.
  placed_.Place(scene);
  // True only with both a main camera and a sun, so later code may dereference them once this is
  // set.
  shadowPass = main && sun && settings.ShadowsActive(*main, *sun);
  shadowResolution = std::clamp(settings.Quality().shadowResolution, 256, 4096);
  if (shadowPass) {
    lightViewProjection = ShadowMatrix(*main, *sun, aspect, settings.Quality().shadowDistance, shadowResolution);
    // Casters are taken from all layers, whatever the main camera's own mask hides.
    shadowList.Build(placed_, Frustum::FromMatrix(lightViewProjection), Layers::AllMask, DrawPass::Shadow);
  } else {
    shadowList.Clear();
  }

  std::vector<const Light*> points;
  for (const Light* l : scene.Lights())
    if (l->type == LightType::Point && l->intensity > 0) points.push_back(l);

  // The vector only grows, so passes keep their storage when cameras disappear; passCount_ marks
  // how many entries belong to this frame.
  if (passes_.size() < cameras.size()) passes_.resize(cameras.size());
  passCount_ = static_cast<int>(cameras.size());
  for (std::size_t i = 0; i < cameras.size(); ++i) {
    const Camera& cam = *cameras[i];
    CameraPass& p = passes_[i];
    p.camera = &cam;
    p.eye = cam.transform->Position();
    p.viewProjection = cam.ProjectionMatrix(aspect) * cam.ViewMatrix();
    p.shadows = shadowPass && settings.ShadowsActive(cam, *sun);
    p.list.Build(placed_, Frustum::FromMatrix(p.viewProjection), cam.cullingMask, DrawPass::Color, p.eye);
    BuildLineQuads(scene, p.eye, cam.cullingMask, p.lines);
    AppendParticleQuads(scene, cam.transform->Right(), cam.transform->Up(), cam.cullingMask, p.lines);
    // The shared list is sorted again for each eye, so the loop below can stop at the limit and
    // still hold the nearest lights.
    std::sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
      return (a->transform->Position() - p.eye).sqrMagnitude() < (b->transform->Position() - p.eye).sqrMagnitude();
    });
    p.pointLights.clear();
    for (const Light* l : points) {
      if (static_cast<int>(p.pointLights.size()) == kMaxPointLights) break;
      p.pointLights.push_back({l->transform->Position(), l->color * l->intensity, std::max(l->range, 0.01f)});
    }
  }
}

// For example, 3 shadow batches and one camera with 5 batches, a sky and some lines give 1 + 3 + 5
// + 1 + 1 = 11.
int FramePlan::DrawCalls() const {
  int calls = 1;  // post-processing
  if (shadowPass) calls += static_cast<int>(shadowList.batches.size());
  for (int i = 0; i < passCount_; ++i) {
    const CameraPass& p = Pass(i);
    calls += static_cast<int>(p.list.batches.size());
    if (p.camera->clearFlags == CameraClearFlags::Skybox) ++calls;
    if (!p.lines.empty()) ++calls;
  }
  return calls;
}

// The post-processing pass and each sky count as one triangle; line and particle corners count
// three to a triangle.
long FramePlan::Triangles() const {
  long t = 1 + (shadowPass ? shadowList.triangles : 0);
  for (int i = 0; i < passCount_; ++i) {
    const CameraPass& p = Pass(i);
    t += p.list.triangles + static_cast<long>(p.lines.size() / 3);
    if (p.camera->clearFlags == CameraClearFlags::Skybox) ++t;
  }
  return t;
}

}  // namespace platform

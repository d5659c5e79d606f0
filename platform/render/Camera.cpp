/*
 * Registers cameras with the RenderScene service while enabled and converts between world and
 * viewport space, with projection and viewport rays sharing one widened field of view so they
 * agree.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/RenderScene.h"

namespace platform {

void Camera::OnEnable() { engine->Service<RenderScene>().Add(this); }
void Camera::OnDisable() { engine->Service<RenderScene>().Remove(this); }

Matrix4x4 Camera::ViewMatrix() const { return Matrix4x4::WorldToLocal(transform->Position(), transform->Rotation()); }

float Camera::VerticalFieldOfView(float aspect) const {
  // The negated test also catches a NaN aspect; a minFovAspect of 0 returns here for every
  // positive aspect.
  if (!(aspect > 0.0f) || aspect >= minFovAspect) return fieldOfView;
  // Keeps the width seen at minFovAspect: 60 degrees with minFovAspect 1.6 at aspect 0.8 doubles
  // the half tangent to 1.155, about 98 degrees.
  const float halfTan = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f) * minFovAspect / aspect;
  return std::min(2.0f * std::atan(halfTan) * Mathf::Rad2Deg, 170.0f);
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
  return Matrix4x4::Perspective(VerticalFieldOfView(aspect), aspect, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world, float aspect) const {
  Vector3 view = ViewMatrix().MultiplyPoint3x4(world);
  Vector3 clip = ProjectionMatrix(aspect).MultiplyPoint(view);
  return {clip.x * 0.5f + 0.5f, clip.y * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ViewportPointToDirection(Vector2 viewport, float aspect) const {
  float t = std::tan(VerticalFieldOfView(aspect) * Mathf::Deg2Rad * 0.5f);
  // At 90 degrees t is 1, so viewport (1, 0.5) at aspect 2 gives (2, 0, 1) before normalizing.
  Vector3 local{(viewport.x * 2.0f - 1.0f) * t * aspect, (viewport.y * 2.0f - 1.0f) * t, 1.0f};
  return transform->TransformDirection(local.normalized());
}

Camera* Camera::Main(Engine& engine) { return engine.Service<RenderScene>().MainCamera(); }

}  // namespace platform

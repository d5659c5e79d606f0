/*
 * Registers a line with the RenderScene while it is enabled and holds its two end points,
 * converting them to world space on request.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderScene.h"

namespace platform {

void LineRenderer::OnEnable() { engine->Service<RenderScene>().Add(this); }
void LineRenderer::OnDisable() { engine->Service<RenderScene>().Remove(this); }

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index == 0 || index == 1) points_[index] = position;
}

Vector3 LineRenderer::GetPosition(int index) const { return index == 0 || index == 1 ? points_[index] : Vector3{}; }

Vector3 LineRenderer::WorldPosition(int index) const {
  Vector3 p = GetPosition(index);
  // In local mode, the zero returned for a bad index is transformed too.
  return useWorldSpace ? p : transform->TransformPoint(p);
}

}  // namespace platform

/*
 * Keeps a mesh renderer listed in the engine's render scene exactly between its enable and disable
 * calls.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderScene.h"

namespace platform {

void MeshRenderer::OnEnable() { engine->Service<RenderScene>().Add(this); }
void MeshRenderer::OnDisable() { engine->Service<RenderScene>().Remove(this); }

}  // namespace platform

/*
 * Keeps a post-processing volume listed in the engine's render scene from its enabling until its
 * disabling.
 */
#include "platform/render/PostProcessVolume.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderScene.h"

namespace platform {

void PostProcessVolume::OnEnable() { engine->Service<RenderScene>().Add(this); }
void PostProcessVolume::OnDisable() { engine->Service<RenderScene>().Remove(this); }

}  // namespace platform

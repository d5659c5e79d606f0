/*
 * Adds a light to the engine's RenderScene when it is enabled and removes it when disabled.
 */
#include "platform/render/Light.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderScene.h"

namespace platform {

void Light::OnEnable() { engine->Service<RenderScene>().Add(this); }
void Light::OnDisable() { engine->Service<RenderScene>().Remove(this); }

}  // namespace platform

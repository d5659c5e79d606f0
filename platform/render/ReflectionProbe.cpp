/*
 * Lists the probe in the render scene while enabled, and records each accepted capture request as
 * a running count and frame number.
 */
#include "platform/render/ReflectionProbe.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderScene.h"

namespace platform {

void ReflectionProbe::OnEnable() { engine->Service<RenderScene>().Add(this); }
void ReflectionProbe::OnDisable() { engine->Service<RenderScene>().Remove(this); }

int ReflectionProbe::RenderProbe() {
  if (!IsActiveAndEnabled()) return 0;
  lastFrame_ = engine->time.frameCount;
  return ++renders_;
}

}  // namespace platform

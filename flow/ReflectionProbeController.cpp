/*
 * Adds up frame time and renders the probe once updateInterval is reached, dropping any overshoot,
 * so two timed renders are at least an interval apart.
 */
#include "flow/ReflectionProbeController.h"

#include "platform/render/ReflectionProbe.h"

using namespace platform;

void ReflectionProbeController::Start() {
  if (!reflectionProbe) reflectionProbe = gameObject->GetComponent<ReflectionProbe>();
  timeSinceLastUpdate = 0.0f;
}

void ReflectionProbeController::Update() {
  timeSinceLastUpdate += engine->time.deltaTime;
  if (timeSinceLastUpdate >= updateInterval) {
    if (reflectionProbe) reflectionProbe->RenderProbe();
    timeSinceLastUpdate = 0.0f;
  }
}

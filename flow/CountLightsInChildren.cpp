/*
 * Gathers the lights found from its object downwards, skips those on the object itself and logs
 * the count.
 */
#include "flow/CountLightsInChildren.h"

#include <string>

#include "platform/render/Light.h"

using namespace platform;

void CountLightsInChildren::Start() {
  for (Light* l : gameObject->GetComponentsInChildren<Light>(true))
    if (l->gameObject != gameObject) ++lightCount;
  engine->log.Info("Cantidad de luces encontradas: " + std::to_string(lightCount));
}

/*
 * Walks all engine objects once at start and logs those active in the hierarchy.
 */
#include "zombies/SceneObjectCounter.h"

#include <string>

using namespace platform;

void SceneObjectCounter::Start() {
  int n = 0;
  for (GameObject* go : engine->AllObjects())
    if (go->ActiveInHierarchy()) ++n;
  engine->log.Info("Objetos activos en la escena: " + std::to_string(n));
}

#include "scenes/SceneList.h"

#include "platform/core/Engine.h"

namespace scenes {

void RegisterAll(platform::Engine& engine) {
  // The menu and the maps fill in as their content lands; until then each is an empty scene.
  for (const char* name : {"Menu", "UFPS_SkyCity", "Map_v2"}) engine.scenes.Register(name, [](platform::Engine&) {});
}

}  // namespace scenes

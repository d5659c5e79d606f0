#include "scenes/SceneList.h"

#include "platform/core/Engine.h"
#include "scenes/hangar/Hangar.h"
#include "scenes/menu/MenuScene.h"
#include "scenes/skycity/SkyCity.h"

namespace scenes {

void RegisterAll(platform::Engine& engine) {
  // Only built scenes are offered: the second map joins the list when it has something in it (the
  // menu shows its choice as unavailable until then).
  RegisterMenu(engine);
  RegisterSkyCity(engine);
  RegisterHangar(engine);
}

}  // namespace scenes

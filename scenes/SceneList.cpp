#include "scenes/SceneList.h"

#include "platform/core/Engine.h"
#include "scenes/hangar/Hangar.h"
#include "scenes/skycity/LoadSceneOnStart.h"
#include "scenes/skycity/SkyCity.h"

namespace scenes {

void RegisterAll(platform::Engine& engine) {
  // Until the menu exists it opens the first map straight away.
  engine.scenes.Register("Menu", [](platform::Engine& e) {
    e.CreateGameObject("Menu")->AddComponent<LoadSceneOnStart>()->sceneName = kSkyCity;
  });
  RegisterSkyCity(engine);
  RegisterHangar(engine);
}

}  // namespace scenes

/*
 * Switches to the scene in sceneName, unless that is empty.
 */
#include "scenes/skycity/LoadSceneOnStart.h"

namespace scenes {

void LoadSceneOnStart::Start() {
  if (!sceneName.empty()) engine->LoadScene(sceneName);
}

}  // namespace scenes

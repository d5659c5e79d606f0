/*
 * Makes one requested picture per call: it builds the scene in a temporary engine, runs a frame of
 * zero length, aims the main camera, renders and hands the pixels to the UI under the sprite's
 * name. Engine and renderer live only for that call; the set of sprite names already taken is what
 * carries over to the next.
 */
#include "app/desktop/ScenePictureMaker.h"

#include <cstdio>

#include "app/desktop/GlRenderer.h"
#include "app/desktop/UiRenderer.h"
#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/ScenePictures.h"

namespace app {

bool ScenePictureMaker::MakeNext(platform::Engine& game, UiRenderer& ui) {
  const platform::ScenePictures* asked = game.FindService<platform::ScenePictures>();
  if (!asked) return false;
  for (const platform::ScenePicture& p : asked->Requests()) {
    const std::string sprite = p.Sprite();
    // Marked before the work starts, so a picture whose scene, camera or renderer fails is not
    // tried again, and a repeated sprite name is skipped.
    if (!done_.insert(sprite).second) continue;
    platform::Engine scene;
    // Its lines go where the game's go.
    scene.log.echoLevel = game.log.echoLevel;
    scene.log.sink = game.log.sink;
    register_(scene);
    if (!scene.scenes.Find(p.scene) || !scene.LoadScene(p.scene)) return true;
    // Started, so every object stands as it does when play begins.
    scene.Frame(0.0);
    platform::Camera* main = platform::Camera::Main(scene);
    if (!main) return true;
    // Only the world: the first-person gun's camera and any other stay off.
    for (platform::Camera* c : scene.FindObjectsOfType<platform::Camera>())
      if (c != main) c->SetEnabled(false);
    // Posed after the frame, so nothing that ran in it can move the camera off the asked view.
    main->transform->SetPosition(p.eye);
    main->transform->SetRotation(platform::Quaternion::LookRotation(p.target - p.eye));
    main->fieldOfView = p.fieldOfView;
    GlRenderer renderer;
    std::string error;
    if (!renderer.Init(error)) {
      std::fprintf(stderr, "picture of %s: %s\n", p.scene.c_str(), error.c_str());
      return true;
    }
    renderer.Render(scene, p.width, p.height);
    int w = 0, h = 0;
    const std::vector<unsigned char> pixels = renderer.ReadOutput(w, h);
    renderer.Shutdown();
    ui.AddPicture(sprite, w, h, pixels);
    return true;
  }
  return false;
}

}  // namespace app

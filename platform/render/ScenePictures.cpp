/*
 * Keeps one picture per scene name; a later request's view and size are dropped.
 */
#include "platform/render/ScenePictures.h"

namespace platform {

std::string ScenePictures::Request(const ScenePicture& picture) {
  for (const ScenePicture& p : requests_)
    if (p.scene == picture.scene) return p.Sprite();
  requests_.push_back(picture);
  return picture.Sprite();
}

}  // namespace platform

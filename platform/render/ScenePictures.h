#pragma once
#include <string>
#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/math/Vector3.h"

namespace platform {

class Engine;

/// A picture of a scene for the UI (a map's card in the menu): the scene by name, seen from a point
/// toward another, at a size in pixels.
struct ScenePicture {
  std::string scene;
  Vector3 eye;
  Vector3 target;
  /// Vertical field of view, degrees.
  float fieldOfView = 60.0f;
  int width = 512;
  int height = 288;
  /// The sprite name an Image shows the picture by.
  std::string Sprite() const { return "scene:" + scene; }
};

/// The pictures of scenes the game wants shown. The front end renders each one once, building its
/// scene in an engine of its own, and draws it wherever an Image's sprite names it; until then (and
/// headless, always) such an image shows its plain colour.
class ScenePictures : public Subsystem {
 public:
  explicit ScenePictures(Engine&) {}

  /// Asks for a picture and returns its sprite name. The first request for a scene stands.
  std::string Request(const ScenePicture& picture);
  /// Every picture asked for, in order.
  const std::vector<ScenePicture>& Requests() const { return requests_; }

 private:
  std::vector<ScenePicture> requests_;
};

}  // namespace platform

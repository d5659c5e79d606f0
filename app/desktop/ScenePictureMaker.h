#pragma once
#include <functional>
#include <set>
#include <string>

namespace platform {
class Engine;
}

namespace app {

class UiRenderer;

/// Renders the pictures of scenes the game asks for (platform::ScenePictures), one at a time: it
/// builds the scene in an engine of its own (with the game's scene list), starts it, draws it from
/// the asked point with a renderer of its own and hands the image to the UI renderer.
class ScenePictureMaker {
 public:
  /// registerScenes fills an engine's scene registry as the game's own is filled.
  explicit ScenePictureMaker(std::function<void(platform::Engine&)> registerScenes)
      : register_(std::move(registerScenes)) {}

  /// Makes the first picture asked for and not yet made; false when there was none to make.
  bool MakeNext(platform::Engine& game, UiRenderer& ui);

 private:
  std::function<void(platform::Engine&)> register_;
  std::set<std::string> done_;
};

}  // namespace app

#pragma once
#include <string>

namespace platform {
class Engine;
}  // namespace platform

namespace app {

/// What a browser page and its end-to-end test read of the running game: the scene, the HUD's
/// texts, the screen rectangles of the controls a finger can press (with their labels), the camera,
/// the player (with the hit marker on show) and the held gun, shots fired, the zombies on their way
/// with their positions, and the front end's own frame figures. The web build
/// hands it to the page as Module.zombiesState(); it needs nothing of the web, so it is tested here.
class WebState {
 public:
  /// Notes one finished frame: the game's own CPU milliseconds (simulation plus draw-list building),
  /// the time it was drawn (milliseconds on the page's clock), and rounds the held gun spent.
  void Observe(platform::Engine& engine, double cpuMs, double nowMs);
  /// Starts the frame figures afresh (the page measures a stretch of play).
  void ResetFigures();
  /// The state as one JSON object. Rectangles are in screen pixels from the top left of a screen of
  /// screenW x screenH pixels.
  std::string Json(platform::Engine& engine, int screenW, int screenH) const;

  /// Frames observed since the figures started.
  long Frames() const { return frames_; }
  /// Shots fired (rounds gone from the held gun's magazine) since the game started.
  long Shots() const { return shots_; }

 private:
  long frames_ = 0;
  double cpuTotalMs_ = 0.0;
  double cpuMaxMs_ = 0.0;
  double firstFrameMs_ = -1.0;
  long shots_ = 0;
  // The gun held at the last frame, compared by address only (never read through).
  const void* lastGun_ = nullptr;
  int lastRounds_ = 0;
};

}  // namespace app

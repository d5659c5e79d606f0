#pragma once

#include <SDL.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/DesktopOptions.h"
#include "app/desktop/GlRenderer.h"
#include "app/desktop/ScenePictureMaker.h"
#include "app/desktop/SdlAudio.h"
#include "app/desktop/SdlInput.h"
#include "app/desktop/UiRenderer.h"
#include "app/runner/RecordingFile.h"
#include "platform/core/Engine.h"
#include "platform/input/InputScript.h"

namespace app {

// The desktop game, phase by phase: check what was given, open the window and its renderers,
// start the scene, run the loop (one pass per frame), then write the recording and close down.
class Desktop {
 public:
  explicit Desktop(const DesktopOptions& opt) : opt_(opt), capture_(!opt.screenshot.empty()), engine_(engineConfig_) {}

  /// Everything given from outside is checked before a window opens. Exit status, or -1 to go on.
  int Check();
  /// SDL, the window, its OpenGL context and the renderers. Exit status, or -1 to go on.
  int OpenWindow();
  /// Input, sound and adverts wired to the engine; the scene loaded with the start-up overrides.
  /// Loads the scene and starts play; a status to end with (a flag the scene cannot serve) or -1.
  int StartGame();
  /// One pass of the loop: events, a frame, the picture. Returns an exit status, 0 to go on.
  int Step();
  /// The loop has ended (closed, quit, or the frames or screenshot are done).
  bool Done() const { return !running_ || engine_.QuitRequested(); }
  /// Writes the recording and closes everything down. Returns the exit status.
  int Finish();
  platform::Engine& engine() { return engine_; }

 private:
  void HandleEvents();
  /// Out of sight and back (a hidden page, a minimised window): the game is held, and paused.
  void Background(const SDL_WindowEvent& e);
  /// A lost drawing context (a browser may take it from the page) and its return.
  int FollowDisplay();
  /// The renderers and the scene pictures, made afresh (every GL object of a context dies with it).
  bool MakeRenderers(std::string& error);
  void TrackView();
  /// The frame itself; returns our own CPU time, milliseconds.
  double RunFrame();
  /// Shows the picture (and writes the screenshot). Returns an exit status, 0 to go on.
  int Present();
  void CountStats(double cpuMs);
  void Pace();

  const DesktopOptions& opt_;
  const bool capture_;
  const platform::EngineConfig engineConfig_;
  platform::Engine engine_;
  std::optional<platform::InputScript> replay_;
  runner::RecordingWriter recording_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<UiRenderer> ui_;
  // Pictures of scenes the game shows (the menu's map cards), made one a frame from scenes of their own.
  std::unique_ptr<ScenePictureMaker> pictures_;
  std::unique_ptr<SdlInput> sdlInput_;
  SdlAudio sound_;
  // Recorded wall times by frame: a hand-written script may name frames sparsely, out of DeltaOf's quick path.
  std::map<long, double> recordedDeltas_;
  // What the UI saw of the window, kept in the recording whenever it changes.
  std::optional<platform::InputScript::View> lastView_;
  std::vector<platform::InputScript::View> views_;
  int drawW_ = 0, drawH_ = 0;
  int targetCapW_ = 8192, targetCapH_ = 8192;
  double drawSeconds_ = 0.0;
  std::chrono::steady_clock::time_point last_, frameStart_, statsStart_;
  int statsFrames_ = 0;
  double statsCpu_ = 0.0;
  int frame_ = 0;
  // The next of the listed frames to picture.
  std::size_t nextShot_ = 0;
  bool running_ = true;
  bool cursorLocked_ = false;
  std::string sceneSeen_;
  // The drawing context is gone; the game is held meanwhile and nothing is drawn.
  bool displayLost_ = false;
  // Back in sight: the game is let go after one more held frame, in which its pause menu pauses it.
  bool backInSight_ = false;
};

}  // namespace app

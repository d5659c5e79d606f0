#pragma once
#include <SDL.h>

#include <unordered_map>

#include "platform/math/Vector2.h"

namespace platform {
class Engine;
class Input;
}  // namespace platform

namespace app {

/// Turns SDL events into platform input, the way a PC shooter feels: a click on the 3D view captures
/// the mouse (relative motion becomes look input, buttons and wheel go to the game, the pointer is off
/// the screen), Esc releases it; while the mouse is free a click on a UI control acts as a touch on
/// it; real touches become touches numbered from 0 as phones number them. Game controllers (SDL's
/// game-controller mapping, in the browser through the Gamepad API) are opened as they come: their
/// buttons become the Pad keys, the sticks the pad axes (y up), a trigger a key once pulled past
/// half way (and let go below a quarter).
class SdlInput {
 public:
  /// Feeds the engine's Input from events of this window.
  SdlInput(SDL_Window* window, platform::Engine& engine);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;
  /// Feeds one event; drawW x drawH is the drawable size in pixels.
  void Handle(const SDL_Event& e, int drawW, int drawH);
  /// Whether the mouse is captured for looking.
  bool Captured() const { return captured_; }
  /// Frees the mouse (focus lost, Esc).
  void Release();
  /// Follows what the game wants, once a frame before it runs: a captured mouse is let go while the
  /// game wants the pointer (a menu, a pause, a panel that takes clicks) and taken again once it no
  /// longer does, if it was let go for the game (or by the Esc that paused it).
  void FollowGame(bool gameWantsCursor);
  /// After the frame: an Esc that did not bring up anything wanting the pointer was the player
  /// freeing the mouse, which stays free.
  void SettleEscape(bool gameWantsCursor);
  /// Forgets a capture to take back (a new scene starts the way the first did).
  void ForgetCapture() { recapture_ = false; }
  /// Opens the controllers already plugged in (later ones arrive as events).
  void OpenControllers();
  /// Controllers open now.
  int Controllers() const { return static_cast<int>(pads_.size()); }

 private:
  void Key(const SDL_Event& e);
  void MouseMotion(const SDL_Event& e, int drawW, int drawH);
  void MouseButton(const SDL_Event& e, int drawW, int drawH);
  void Finger(const SDL_Event& e, int drawW, int drawH);
  platform::Vector2 ToPixels(float windowX, float windowY, int drawW, int drawH) const;

  SDL_Window* window_;
  platform::Engine& engine_;
  platform::Input& input_;
  bool captured_ = false;
  // The mouse was let go for the game and is taken back when play resumes.
  bool recapture_ = false;
  // Esc let go of the mouse in this frame.
  bool escaped_ = false;
  bool mouseTouch_ = false;
  bool seenMouse_ = false;
  platform::Vector2 last_;
  std::unordered_map<SDL_FingerID, int> fingers_;
  std::unordered_map<SDL_JoystickID, SDL_GameController*> pads_;
  bool triggerDown_[2] = {false, false};
  void Pad(const SDL_Event& e);
  void OpenPad(int deviceIndex);
  void ReleasePad();
};

}  // namespace app

/*
 * Translates SDL events into the platform's input feed. Handle passes each event to a key, mouse,
 * finger or controller handler, which maps codes and turns positions into drawable pixels with y
 * up. Mouse events depend on capture: while captured, motion is fed without a pointer position and
 * buttons go to the game; while free, a left click either touches the UI or starts the capture.
 * FollowGame and SettleEscape decide whether a released mouse is taken back. An Esc event should
 * reach SettleEscape with no FollowGame(false) in between, since that call would capture the mouse
 * again at once.
 */
#include "app/desktop/SdlInput.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/UISystem.h"

using platform::KeyCode;
using platform::TouchAction;
using platform::Vector2;

namespace app {

namespace {

// A mouse click on a UI control is fed as this finger, clear of the ids real touches get.
constexpr int kMouseFinger = platform::Input::kMouseFinger;
// Fed as the pointer position during capture; negative, so it lies outside the drawable, whose
// pixels start at 0.
constexpr Vector2 kOffScreen{-1.0f, -1.0f};

// Letters, 1 to 9 and F1 to F12 are mapped by their distance from the first of their run: D is 3
// past A in SDL, so it becomes KeyCode::A + 3. This holds only while KeyCode keeps each run
// unbroken and in the same order. Scancodes name physical keys, so the keyboard layout does not
// change the result.
KeyCode MapKey(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
  switch (s) {
    // SDL numbers 0 after 9, so it cannot share the offset from 1 used above.
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    default: return KeyCode::None;
  }
}

// Buttons without a platform key give None, which Pad does not feed.
KeyCode MapPadButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::PadA;
    case SDL_CONTROLLER_BUTTON_B: return KeyCode::PadB;
    case SDL_CONTROLLER_BUTTON_X: return KeyCode::PadX;
    case SDL_CONTROLLER_BUTTON_Y: return KeyCode::PadY;
    case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::PadBack;
    case SDL_CONTROLLER_BUTTON_GUIDE: return KeyCode::PadGuide;
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::PadStart;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return KeyCode::PadLeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return KeyCode::PadRightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::PadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::PadRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::PadRight;
    default: return KeyCode::None;
  }
}

// The results are the platform's button indices, the same 0 to 2 that Release lets go; -1 makes
// MouseButton drop the event.
int MapButton(Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1; }

}  // namespace

SdlInput::SdlInput(SDL_Window* window, platform::Engine& engine)
    : window_(window), engine_(engine), input_(engine.Service<platform::Input>()) {}

// SDL reports the mouse in window units, which can differ from pixels on a high-density display.
// With an 800x600 window and a 1600x1200 drawable, (100, 50) becomes (200, 1100). The window size
// is raised to at least 1, so an empty window cannot cause a division by zero.
Vector2 SdlInput::ToPixels(float wx, float wy, int drawW, int drawH) const {
  int winW = 1, winH = 1;
  SDL_GetWindowSize(window_, &winW, &winH);
  float sx = static_cast<float>(drawW) / static_cast<float>(std::max(winW, 1));
  float sy = static_cast<float>(drawH) / static_cast<float>(std::max(winH, 1));
  // SDL counts y down from the top; the platform counts it up from the bottom.
  return {wx * sx, static_cast<float>(drawH) - wy * sy};
}

void SdlInput::Release() {
  if (!captured_) return;
  captured_ = false;
  SDL_SetRelativeMouseMode(SDL_FALSE);
  // Let go of whatever the game was holding through the mouse.
  for (int b = 0; b < 3; ++b) input_.FeedMouseButton(b, false);
}

// The mouse is taken back only if recapture_ was set, here or by Esc in Key, so closing a menu
// does not grab a mouse that was free before the menu opened.
void SdlInput::FollowGame(bool gameWantsCursor) {
  if (gameWantsCursor && captured_) {
    Release();
    recapture_ = true;
  } else if (!gameWantsCursor && recapture_ && !captured_) {
    recapture_ = false;
    captured_ = SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
    // Moves the pointer off the screen with zero motion, so the capture itself does not turn the
    // view.
    if (captured_) input_.FeedMouseMotion(kOffScreen, {});
  }
}

// Clearing recapture_ keeps the next FollowGame from taking the mouse back. escaped_ is reset
// either way, so one Esc is judged once.
void SdlInput::SettleEscape(bool gameWantsCursor) {
  if (escaped_ && !gameWantsCursor) recapture_ = false;
  escaped_ = false;
}

// Takes a device index, which is valid only for opening, but files the controller under its
// instance id, which is what the removal event carries. The lookup first matters because SDL may
// also announce a controller that OpenControllers has already opened; a second open would need a
// second close.
void SdlInput::OpenPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex) || pads_.count(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
  if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex))
    pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
}

void SdlInput::OpenControllers() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
}

// Closes the controllers but leaves the window alone, which this class does not own. It should run
// before SDL is shut down.
SdlInput::~SdlInput() {
  for (auto& [id, c] : pads_) SDL_GameControllerClose(c);
}

// Feeds a release for each key from PadA up to Count, so the pad keys must stay last in KeyCode; a
// keyboard key added after them would be let go too. Key and trigger state is shared by the open
// controllers, not kept for each.
void SdlInput::ReleasePad() {
  for (int k = static_cast<int>(KeyCode::PadA); k < static_cast<int>(KeyCode::Count); ++k)
    input_.FeedKey(static_cast<KeyCode>(k), false);
  for (int a = 0; a < static_cast<int>(platform::PadAxis::Count); ++a)
    input_.Feed(platform::InputEvent::Axis(static_cast<platform::PadAxis>(a), 0.0f));
  triggerDown_[0] = triggerDown_[1] = false;
}

void SdlInput::Pad(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      OpenPad(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        // Nothing stays held by a controller that is gone.
        ReleasePad();
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (KeyCode k = MapPadButton(e.cbutton.button); k != KeyCode::None)
        input_.FeedKey(k, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      // SDL's range is lopsided: -32768 / 32767 falls just below -1, so it is clamped, while 32767
      // gives exactly 1.
      const float v = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
      using platform::PadAxis;
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: input_.Feed(platform::InputEvent::Axis(PadAxis::LeftX, v)); break;
        case SDL_CONTROLLER_AXIS_LEFTY: input_.Feed(platform::InputEvent::Axis(PadAxis::LeftY, -v)); break;
        case SDL_CONTROLLER_AXIS_RIGHTX: input_.Feed(platform::InputEvent::Axis(PadAxis::RightX, v)); break;
        case SDL_CONTROLLER_AXIS_RIGHTY: input_.Feed(platform::InputEvent::Axis(PadAxis::RightY, -v)); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
          const int i = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0 : 1;
          // Two thresholds keep a trigger resting near one value from flickering. A pull to 0.6
          // presses the key, easing to 0.3 keeps it down, 0.2 lets it go, and returning to 0.3
          // does not press it again. The key is fed only when this state changes, not on each axis
          // event.
          const bool down = triggerDown_[i] ? v > 0.25f : v > 0.5f;
          if (down != triggerDown_[i]) {
            triggerDown_[i] = down;
            input_.FeedKey(i == 0 ? KeyCode::PadLeftTrigger : KeyCode::PadRightTrigger, down);
          }
          break;
        }
        default: break;
      }
      break;
    }
    default: break;
  }
}

void SdlInput::Key(const SDL_Event& e) {
  if (e.key.repeat) return;
  if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE && captured_) {
    Release();
    // Taken back after the pause this Esc brings, unless it brings none (SettleEscape).
    recapture_ = escaped_ = true;
  }
  // Esc is still fed after freeing the mouse, so the game can open its pause on the same press.
  KeyCode k = MapKey(e.key.keysym.scancode);
  if (k != KeyCode::None) input_.FeedKey(k, e.type == SDL_KEYDOWN);
}

void SdlInput::MouseMotion(const SDL_Event& e, int drawW, int drawH) {
  // SDL also makes mouse events out of touches; Finger handles the touches themselves, so these
  // copies would count them twice.
  if (e.motion.which == SDL_TOUCH_MOUSEID) return;
  if (captured_) {
    // Captured: only the motion counts (y up). The pointer is off the screen, so looking around
    // never hovers or presses a UI control; the buttons belong to the game.
    input_.FeedMouseMotion(kOffScreen, {static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)});
    // The next free position then counts as a first one and gives no motion; last_ is stale by
    // that time and would produce a false jump.
    seenMouse_ = false;
  } else {
    Vector2 p = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), drawW, drawH);
    // The first position the window hears of is where the mouse already was, not a jump to it.
    input_.FeedMouseMotion(p, seenMouse_ ? p - last_ : Vector2{});
    seenMouse_ = true;
    if (mouseTouch_) input_.FeedTouch(kMouseFinger, TouchAction::Move, p);
    last_ = p;
  }
}

void SdlInput::MouseButton(const SDL_Event& e, int drawW, int drawH) {
  if (e.button.which == SDL_TOUCH_MOUSEID) return;
  int b = MapButton(e.button.button);
  if (b < 0) return;
  bool down = e.type == SDL_MOUSEBUTTONDOWN;
  if (captured_) {
    input_.FeedMouseButton(b, down);
    return;
  }
  Vector2 p = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), drawW, drawH);
  // A left press is first offered to the UI, and mouseTouch_ remembers that it was taken, so the
  // release ends the touch even if the pointer has left the control. Right and middle buttons do
  // nothing while the mouse is free.
  if (b == 0 && down && engine_.Service<platform::UISystem>().HitAt(p)) {
    mouseTouch_ = true;
    input_.FeedTouch(kMouseFinger, TouchAction::Down, p);
  } else if (b == 0 && !down && mouseTouch_) {
    mouseTouch_ = false;
    input_.FeedTouch(kMouseFinger, TouchAction::Up, p);
  } else if (b == 0 && down) {
    // A click on the 3D view takes the mouse for looking; it does not fire.
    captured_ = SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
    if (captured_) input_.FeedMouseMotion(kOffScreen, {});
  }
}

void SdlInput::Finger(const SDL_Event& e, int drawW, int drawH) {
  // Finger coordinates run from 0 to 1 with y down, so they scale by the drawable directly,
  // without ToPixels.
  Vector2 p{e.tfinger.x * static_cast<float>(drawW), (1.0f - e.tfinger.y) * static_cast<float>(drawH)};
  if (e.type == SDL_FINGERDOWN) {
    // The smallest id no finger on the screen holds, as phones number their touches.
    auto taken = [&](int id) {
      for (const auto& [sdl, mine] : fingers_)
        if (mine == id) return true;
      return false;
    };
    // With 0 and 1 held, lifting 0 frees it, and the next finger becomes 0 again while the other
    // stays 1.
    int id = 0;
    while (taken(id)) ++id;
    fingers_[e.tfinger.fingerId] = id;
  }
  auto it = fingers_.find(e.tfinger.fingerId);
  // A move or lift of a finger whose press was not seen has no number and is dropped.
  if (it == fingers_.end()) return;
  TouchAction a = e.type == SDL_FINGERDOWN ? TouchAction::Down
                  : e.type == SDL_FINGERUP ? TouchAction::Up
                                           : TouchAction::Move;
  input_.FeedTouch(it->second, a, p);
  // Erased only after the Up is fed, since the feed still reads the number through the iterator.
  if (a == TouchAction::Up) fingers_.erase(it);
}

void SdlInput::Handle(const SDL_Event& e, int drawW, int drawH) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      Pad(e);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      Key(e);
      break;
    case SDL_MOUSEMOTION:
      MouseMotion(e, drawW, drawH);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      MouseButton(e, drawW, drawH);
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      input_.FeedMouseWheel(static_cast<float>(e.wheel.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      Finger(e, drawW, drawH);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // The player went elsewhere: a click on the view takes the mouse again, nothing else.
        Release();
        recapture_ = false;
      }
      break;
    default: break;
  }
}

}  // namespace app

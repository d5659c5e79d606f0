#pragma once
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/input/InputScript.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

namespace platform {

class Engine;
class PlayerInput;

/// A named axis: two keys (and alternates) or a mouse direction.
struct InputAxis {
  enum class Source { Keys, MouseX, MouseY, MouseWheel };
  std::string name;
  Source source = Source::Keys;
  KeyCode negative = KeyCode::None, positive = KeyCode::None;
  KeyCode altNegative = KeyCode::None, altPositive = KeyCode::None;
  /// Keys: units per second toward the pressed direction; mouse: factor on the pixel delta.
  float sensitivity = 3.0f;
  /// Keys: units per second back toward 0 when released.
  float gravity = 3.0f;
  /// Keys: jump to 0 first when the opposite direction is pressed.
  bool snap = true;
};

/// A named button: a key and an alternate.
struct InputButton {
  std::string name;
  KeyCode key = KeyCode::None, altKey = KeyCode::None;
};

/// Touches, keys, mouse and named axes, sampled once per frame at BeginFrame.
///
/// Backends (the desktop front end, scripts, recordings) feed raw events at any time between frames;
/// the next BeginFrame turns them into this frame's state. A key or finger changes state at most once
/// per frame: a press and release fed together show as pressed this frame and released the next, so
/// no quick tap is lost and phases always cross Began -> Moved/Stationary -> Ended over frames.
/// Screen positions are pixels from the lower-left corner, y up (the front end flips its y).
/// Feeding is for the game thread only.
class Input : public Subsystem {
 public:
  explicit Input(Engine& engine);
  ~Input() override;
  int Order() const override { return -1000; }
  void BeginFrame(float unscaledDeltaTime) override;

  // --- feeding (backends) ---
  /// A finger went down, moved, lifted or was cancelled at a screen position.
  void FeedTouch(int fingerId, TouchAction action, Vector2 position);
  /// A key or mouse button (KeyCode::Mouse0..Mouse2) went down or up.
  void FeedKey(KeyCode key, bool down);
  /// A mouse button 0 (left), 1 (right) or 2 (middle) went down or up.
  void FeedMouseButton(int button, bool down);
  /// The mouse moved to a position; delta is its relative motion (also when captured).
  void FeedMouseMotion(Vector2 position, Vector2 delta);
  /// The wheel turned (positive: away from the user).
  void FeedMouseWheel(float amount);
  /// Any raw event.
  void Feed(const InputEvent& e);

  /// Plays a script: its events are fed at their frames and times (on top of what backends feed).
  /// With relativeToNow, frame 1 and time 0 of the script mean the next frame.
  void Play(const InputScript& script, bool relativeToNow = false);
  /// Whether a played script still has events to come.
  bool Playing() const { return scriptNext_ < script_.size() || !timed_.empty(); }
  /// Starts keeping every event fed from now on, with each frame's wall delta.
  void StartRecording();
  /// Stops keeping events.
  void StopRecording() { recording_ = false; }
  /// What has been recorded so far (a script that replays the run).
  const InputScript& Recording() const { return recorded_; }
  /// The exact wall delta the driver is about to feed to Engine::Frame, so a recording replays
  /// bit for bit; without it the frame's (float) unscaled delta is recorded.
  void NoteWallDelta(double wallDelta) { notedDelta_ = wallDelta; }

  // --- touches ---
  /// Fingers on the screen this frame, in the order they went down.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  /// Touch i (0 <= i < touchCount).
  const Touch& GetTouch(int i) const { return touches_[static_cast<std::size_t>(i)]; }
  const std::vector<Touch>& Touches() const { return touches_; }
  /// When set, the first touch also drives the mouse position, its delta and Mouse0 (phone builds
  /// that rely on the mouse axes). Off by default.
  bool simulateMouseWithTouches = false;
  /// Set by the front end while the mouse is captured for looking: the UI then ignores the mouse.
  bool cursorLocked = false;
  /// The finger id a front end gives the mouse when a click on a UI control acts as a touch: it
  /// does not count as using the touch screen.
  static constexpr int kMouseFinger = 90;

  // --- the device in use ---
  /// The device the player used last: a finger going down means the touch screen; a key, a mouse
  /// button, the wheel or captured mouse motion the keyboard and mouse; a pad button or a stick
  /// pushed past half way the game controller. A Device event sets it outright (a front end says
  /// where it starts). Touch until told otherwise.
  InputDevice device() const { return device_; }
  /// How many times the device changed (so a reader can tell a change it has not seen yet).
  std::uint32_t DeviceChanges() const { return deviceChanges_; }

  // --- keys and mouse ---
  /// Held this frame.
  bool GetKey(KeyCode key) const { return held_[Index(key)]; }
  /// Went down this frame.
  bool GetKeyDown(KeyCode key) const { return pressed_[Index(key)]; }
  /// Went up this frame.
  bool GetKeyUp(KeyCode key) const { return released_[Index(key)]; }
  bool GetMouseButton(int button) const { return GetKey(MouseKey(button)); }
  bool GetMouseButtonDown(int button) const { return GetKeyDown(MouseKey(button)); }
  bool GetMouseButtonUp(int button) const { return GetKeyUp(MouseKey(button)); }
  /// Any key or mouse button held / gone down this frame.
  bool anyKey() const { return held_.any(); }
  bool anyKeyDown() const { return pressed_.any(); }
  /// Mouse position in pixels from the lower-left corner.
  Vector2 mousePosition() const { return mousePosition_; }
  /// The first touch's position while a finger is down, else the mouse position.
  Vector2 PrimaryPointerPosition() const { return touches_.empty() ? mousePosition_ : touches_.front().position; }
  /// Relative mouse motion this frame, pixels.
  Vector2 mouseDelta() const { return mouseDelta_; }
  /// Wheel movement this frame (y).
  Vector2 mouseScrollDelta() const { return {0.0f, scroll_}; }

  // --- game controller ---
  /// A stick's position this frame, -1..1 (y up); 0 without a controller. Pad buttons are keys
  /// (KeyCode::PadA...).
  float GetPadAxis(PadAxis axis) const { return padAxes_[static_cast<std::size_t>(axis)]; }

  // --- named axes and buttons ---
  /// Smoothed value of a named axis; an unknown name logs an error once and gives 0.
  float GetAxis(std::string_view name) const;
  /// Unsmoothed value (-1, 0 or 1 for keys).
  float GetAxisRaw(std::string_view name) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  /// Defines or replaces an axis ("Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"
  /// exist from the start).
  void SetAxis(InputAxis axis);
  /// Defines or replaces a button ("Fire1", "Fire2", "Fire3", "Jump" exist from the start).
  void SetButton(InputButton button);

  /// Player-input components sampled right after the input, before any fixed step (they register
  /// themselves while enabled).
  void Register(PlayerInput* p);
  void Unregister(PlayerInput* p);

  /// Number of events the last BeginFrame processed (for tests and diagnostics).
  std::size_t EventsThisFrame() const { return eventsThisFrame_; }

 private:
  struct AxisState {
    InputAxis axis;
    float value = 0.0f;
    float raw = 0.0f;
  };
  static std::size_t Index(KeyCode k) { return static_cast<std::size_t>(k); }
  static KeyCode MouseKey(int button);
  const AxisState* FindAxis(std::string_view name) const;
  const InputButton* FindButton(std::string_view name) const;
  // Keys and fingers that changed state in this frame's events, and those whose later events wait.
  struct FrameChanges {
    std::bitset<static_cast<std::size_t>(KeyCode::Count)> keyChanged, keyDeferred;
    std::vector<int> fingerChanged, fingerDeferred;
    bool Changed(int finger) const;
    bool Deferred(int finger) const;
  };
  void Apply(std::vector<InputEvent>& events);
  void ApplyKey(const InputEvent& e, FrameChanges& changes);
  void ApplyTouch(const InputEvent& e, FrameChanges& changes);
  void UpdateAxes(float dt);
  void SimulateMouse();
  void UseDevice(InputDevice d);

  Engine& engine_;
  std::vector<InputEvent> fed_;
  std::vector<InputEvent> carried_;
  std::vector<Touch> touches_;
  std::bitset<static_cast<std::size_t>(KeyCode::Count)> held_, pressed_, released_;
  Vector2 mousePosition_;
  Vector2 mouseDelta_;
  float scroll_ = 0.0f;
  float padAxes_[static_cast<std::size_t>(PadAxis::Count)] = {};
  InputDevice device_ = InputDevice::Touch;
  std::uint32_t deviceChanges_ = 0;
  std::vector<AxisState> axes_;
  std::vector<InputButton> buttons_;
  mutable std::vector<std::string> unknownReported_;
  std::vector<PlayerInput*> players_;

  std::vector<InputScript::Item> script_;
  std::size_t scriptNext_ = 0;
  std::vector<InputScript::Item> timed_;
  double frameStart_ = 0.0;

  bool recording_ = false;
  InputScript recorded_;
  std::optional<double> notedDelta_;
  std::size_t eventsThisFrame_ = 0;
  bool simulatedDown_ = false;
};

}  // namespace platform

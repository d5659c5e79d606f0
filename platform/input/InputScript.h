#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace platform {

/// What a finger did, as a backend reports it.
enum class TouchAction { Down, Move, Up, Cancel };

/// One raw input event as fed by a backend, a script or a recording.
struct InputEvent {
  enum class Kind { Key, Touch, MouseMotion, MouseWheel, PadAxis, Device };
  Kind kind = Kind::Key;
  KeyCode key = KeyCode::None;  ///< Key: the key or mouse button
  bool down = false;            ///< Key: pressed (true) or released
  int fingerId = 0;             ///< Touch
  TouchAction action = TouchAction::Down;
  Vector2 position;  ///< Touch and MouseMotion: pixels from the lower-left corner
  Vector2 delta;     ///< MouseMotion: relative motion (captured mouse); MouseWheel: scroll in y
  PadAxis axis = PadAxis::LeftX;  ///< PadAxis: which stick axis
  float value = 0.0f;             ///< PadAxis: its position, -1..1
  InputDevice device = InputDevice::Touch;  ///< Device: the device the front end starts on

  static InputEvent KeyEvent(KeyCode k, bool isDown);
  static InputEvent TouchEvent(int finger, TouchAction a, Vector2 p);
  static InputEvent Motion(Vector2 p, Vector2 d);
  static InputEvent Wheel(float amount);
  static InputEvent Axis(PadAxis a, float v);
  static InputEvent DeviceEvent(InputDevice d);
};

/// A timeline of input events for headless play: each event is due at a frame number (the engine's
/// frameCount, first frame = 1) or at a wall-clock time in seconds (fed in the first frame that starts at
/// or after it). Recordings use the same shape and also keep each frame's wall delta.
///
/// Text form, one item per line ('#' starts a comment):
///   frame N DELTA                      wall seconds fed to frame N (recordings)
///   key WHEN down|up NAME              NAME as KeyName ("W", "Space", "Mouse0")
///   touch WHEN down|move|up|cancel FINGER X Y
///   mouse WHEN X Y DX DY
///   wheel WHEN AMOUNT
///   axis WHEN LeftX|LeftY|RightX|RightY VALUE   a game controller's stick, VALUE from -1 to 1
///   device WHEN touch|keyboard|gamepad         the device the player is taken to be using
///   view N WIDTH HEIGHT DPI locked|free   the front end's view from frame N on (recordings)
/// where WHEN is a frame number or '@' followed by seconds ("@1.5"). Numbers are finite: frames
/// 1..kMaxFrame, times 0..kMaxTime, deltas kMinDelta..kMaxDelta, fingers 0..kMaxFinger, positions,
/// motions and wheel amounts within +-kMaxCoordinate, all plain decimals. At most kMaxFingersDown
/// fingers are down at once. A "# zombies input, version N" line names the format; only
/// version kVersion is read.
class InputScript {
 public:
  /// Highest frame number a script may name (about 190 days at 60 frames a second).
  static constexpr long kMaxFrame = 1'000'000'000;
  /// Latest time a script may name, seconds.
  static constexpr double kMaxTime = 1e9;
  /// Longest frame delta a recording may keep, seconds: the clock's longest frame, so a recording
  /// keeps the time the game really ran.
  static constexpr double kMaxDelta = 0.25;
  /// Shortest frame delta a recording may keep, seconds (a microsecond).
  static constexpr double kMinDelta = 1e-6;
  /// Most fingers held down at once: a touch screen reports at most ten.
  static constexpr int kMaxFingersDown = 10;
  /// Longest line of a script or recording, characters.
  static constexpr std::size_t kMaxLineLength = 4096;
  /// Largest script or recording file, bytes (hours of play at 60 frames a second fit easily).
  static constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;
  /// A frame's wall delta as a recording may keep it: within [kMinDelta, kMaxDelta]. Front ends feed
  /// the engine this, so a recording keeps exactly what was played.
  static double RecordableDelta(double wall) { return wall < kMinDelta ? kMinDelta : wall > kMaxDelta ? kMaxDelta : wall; }
  /// The format version ToText writes and Parse reads.
  static constexpr int kVersion = 1;
  /// Highest finger id.
  static constexpr long kMaxFinger = 1'000'000;
  /// Largest position, motion or wheel amount, pixels.
  static constexpr double kMaxCoordinate = 1e6;
  /// Widest or tallest view, pixels.
  static constexpr long kMaxViewSide = 65536;

  struct Item {
    long frame = 0;      ///< due frame, or 0 when timed
    double time = 0.0;   ///< due wall time when frame is 0
    InputEvent event;
  };
  /// A frame's wall delta, as recorded.
  struct FrameDelta {
    long frame = 0;
    double delta = 0.0;
  };

  /// What a front end showed from a frame on: the drawable size, the display's dots per inch and
  /// whether the mouse was captured. A replay sets them before that frame (the UI lays out and
  /// takes the mouse by them); Input itself does not read them.
  struct View {
    long frame = 0;
    int width = 1280;
    int height = 720;
    float dpi = 96.0f;
    bool cursorLocked = false;
  };

  /// Adds an event at a frame number.
  InputScript& At(long frame, InputEvent e);
  /// Adds an event at a wall-clock time.
  InputScript& AtTime(double seconds, InputEvent e);
  /// Finger down at frame, up `frames` later, at the same place.
  InputScript& Tap(long frame, int fingerId, Vector2 position, long frames = 1);
  /// Finger down at `from` in frame, moved evenly to `to` over `frames` frames, then lifted one frame later.
  InputScript& Drag(long frame, int fingerId, Vector2 from, Vector2 to, long frames);
  /// Key down at frame, up `frames` later.
  InputScript& Press(long frame, KeyCode key, long frames = 1);
  /// Records a frame's wall delta (recordings).
  void AddFrameDelta(long frame, double delta);
  /// Records the front end's view from a frame on (recordings).
  void AddView(const View& view) { views_.push_back(view); }

  const std::vector<Item>& Items() const { return items_; }
  const std::vector<FrameDelta>& FrameDeltas() const { return deltas_; }
  const std::vector<View>& Views() const { return views_; }
  /// The recorded wall delta of a frame, if any.
  std::optional<double> DeltaOf(long frame) const;
  /// Highest frame number mentioned by a frame-numbered item, delta or view.
  long LastFrame() const;
  bool Empty() const { return items_.empty() && deltas_.empty() && views_.empty(); }

  /// Writes the text form; numbers are written so they read back exactly.
  std::string ToText() const;
  /// Parses the text form; on a bad line returns nothing and puts "line N: reason" in error. With
  /// lastFrame above 0, an item or delta due after that frame is a bad line. With requireVersion the
  /// version line must be there (recordings always write it).
  static std::optional<InputScript> Parse(std::string_view text, std::string* error = nullptr, long lastFrame = 0,
                                          bool requireVersion = false);
  /// Writes the text form to a file; false when the file cannot be written.
  bool Save(const std::string& path) const;
  /// Reads and parses a file; nothing (and error set) when it is missing, not a regular file (a
  /// directory, a device, a pipe), larger than kMaxFileBytes or malformed.
  static std::optional<InputScript> Load(const std::string& path, std::string* error = nullptr);
  /// Reads a whole regular file of at most kMaxFileBytes; nothing otherwise, with error set to
  /// "cannot read WHAT 'PATH': why". Recordings and scripts read through it, so no device or pipe
  /// is read without end.
  static std::optional<std::string> ReadFileBounded(const std::string& path, const std::string& what,
                                                    std::string* error);

 private:
  std::vector<Item> items_;
  std::vector<FrameDelta> deltas_;
  std::vector<View> views_;
};

}  // namespace platform

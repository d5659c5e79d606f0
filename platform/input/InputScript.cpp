/*
 * Builds scripts of input events, writes them as lines of text and parses that text back. An item
 * is placed either by frame, from 1 up, or by time with its frame left at 0; the builders, ToText
 * and Parse all rely on that split. Frame deltas and views are kept in lists of their own beside
 * the items. Parse stops at the first bad line and reports its number, while Load first passes the
 * file through the type and size checks of ReadFileBounded.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/DecimalText.h"
#include "platform/core/TextLines.h"

namespace platform {

// These factories set the kind and the fields that go with it; readers switch on kind before they
// use the rest.
InputEvent InputEvent::KeyEvent(KeyCode k, bool isDown) {
  InputEvent e;
  e.kind = Kind::Key;
  e.key = k;
  e.down = isDown;
  return e;
}

InputEvent InputEvent::TouchEvent(int finger, TouchAction a, Vector2 p) {
  InputEvent e;
  e.kind = Kind::Touch;
  e.fingerId = finger;
  e.action = a;
  e.position = p;
  return e;
}

InputEvent InputEvent::Motion(Vector2 p, Vector2 d) {
  InputEvent e;
  e.kind = Kind::MouseMotion;
  e.position = p;
  e.delta = d;
  return e;
}

InputEvent InputEvent::Wheel(float amount) {
  InputEvent e;
  e.kind = Kind::MouseWheel;
  // The amount travels in delta.y, where Input::Apply and ToText read it.
  e.delta = {0.0f, amount};
  return e;
}

InputEvent InputEvent::Axis(PadAxis a, float v) {
  InputEvent e;
  e.kind = Kind::PadAxis;
  e.axis = a;
  e.value = v;
  return e;
}

InputEvent InputEvent::DeviceEvent(InputDevice d) {
  InputEvent e;
  e.kind = Kind::Device;
  e.device = d;
  return e;
}

InputScript& InputScript::At(long frame, InputEvent e) {
  // Frames below 1 are raised to 1, because a frame of 0 would turn the item into a timed one.
  items_.push_back({frame < 1 ? 1 : frame, 0.0, e});
  return *this;
}

InputScript& InputScript::AtTime(double seconds, InputEvent e) {
  // The frame of 0 marks the item as timed, and a negative time becomes 0, the start.
  items_.push_back({0, seconds < 0.0 ? 0.0 : seconds, e});
  return *this;
}

// Tap(10, ..., 3) puts the finger down on frame 10 and lifts it on 13. A length below 1 counts as
// 1, so the lift comes a frame after the touch.
InputScript& InputScript::Tap(long frame, int fingerId, Vector2 position, long frames) {
  At(frame, InputEvent::TouchEvent(fingerId, TouchAction::Down, position));
  return At(frame + (frames < 1 ? 1 : frames), InputEvent::TouchEvent(fingerId, TouchAction::Up, position));
}

// Spreads the way over the frames after the touch. Over 4 frames from x 0 to x 100, starting at
// frame 10, it goes down at 10, moves to 25, 50, 75 and 100 on frames 11 to 14, and lifts on 15.
// The lift has a frame of its own, so the last move shows as a move.
InputScript& InputScript::Drag(long frame, int fingerId, Vector2 from, Vector2 to, long frames) {
  if (frames < 1) frames = 1;
  At(frame, InputEvent::TouchEvent(fingerId, TouchAction::Down, from));
  for (long i = 1; i <= frames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(frames);
    At(frame + i, InputEvent::TouchEvent(fingerId, TouchAction::Move, from + (to - from) * t));
  }
  return At(frame + frames + 1, InputEvent::TouchEvent(fingerId, TouchAction::Up, to));
}

// Like Tap: the key is released the given number of frames after the press, at least one.
InputScript& InputScript::Press(long frame, KeyCode key, long frames) {
  At(frame, InputEvent::KeyEvent(key, true));
  return At(frame + (frames < 1 ? 1 : frames), InputEvent::KeyEvent(key, false));
}

void InputScript::AddFrameDelta(long frame, double delta) { deltas_.push_back({frame, delta}); }

std::optional<double> InputScript::DeltaOf(long frame) const {
  // Recordings keep one delta per frame in order, so the frame's own slot is the usual answer.
  if (frame >= 1 && static_cast<std::size_t>(frame) <= deltas_.size() && deltas_[frame - 1].frame == frame)
    return deltas_[frame - 1].delta;
  // A recording started at frame 500 has that frame in slot 0, so the direct lookup misses and the
  // list is searched.
  for (const FrameDelta& d : deltas_)
    if (d.frame == frame) return d.delta;
  return std::nullopt;
}

// Timed items carry frame 0 and do not count here: a script of timed items alone, without deltas
// or views, gives 0, as an empty one does.
long InputScript::LastFrame() const {
  long last = 0;
  for (const Item& i : items_) last = std::max(last, i.frame);
  for (const FrameDelta& d : deltas_) last = std::max(last, d.frame);
  for (const View& v : views_) last = std::max(last, v.frame);
  return last;
}

namespace {

// Parse matches these same words in its kActions table, so the two must change together.
const char* ActionName(TouchAction a) {
  switch (a) {
    case TouchAction::Down: return "down";
    case TouchAction::Move: return "move";
    case TouchAction::Up: return "up";
    case TouchAction::Cancel: return "cancel";
  }
  return "down";
}

// %.9g reads back to the same float, %.17g to the same double.
std::string F(float v) {
  // The longest result, such as -1.17549435e-38, has 15 characters and fits with room to spare.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}
std::string D(double v) {
  char buf[40];
  // At most 24 characters, as in -2.2250738585072014e-308.
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// Appended rather than concatenated: GCC 12 at -O3 reports a false overlap for "@" + string.
std::string When(const InputScript::Item& i) {
  // Gives the WHEN word of a line: "12" for frame 12, "@0.5" for half a second. Parse tells the
  // two apart by the '@'.
  if (i.frame > 0) return std::to_string(i.frame);
  std::string out = "@";
  out += D(i.time);
  return out;
}

// Plain decimals, finite and within [lo, hi]: hex, a '+' sign, nan, inf and overflowing literals
// ("1e309") are refused.
bool ParseDouble(const std::string& s, double& out, double lo, double hi) {
  return ParseDecimal(s, out) && out >= lo && out <= hi;
}

constexpr std::string_view kVersionTag = "# zombies input, version ";

// A version line names its number; anything after the tag that is not kVersion is refused.
bool IsVersionLine(const std::string& line) { return line.rfind(kVersionTag, 0) == 0; }

// The bound is checked on the double, before narrowing to float. On failure out keeps its old
// value.
bool ParseCoordinate(const std::string& s, float& out) {
  double d;
  if (!ParseDouble(s, d, -InputScript::kMaxCoordinate, InputScript::kMaxCoordinate)) return false;
  out = static_cast<float>(d);
  return true;
}

// The whole word must be a number: "12a" stops early at the 'a' and fails, and so does a value too
// large for a long. A number outside [lo, hi] is still written to out, so use out only when this
// returns true.
bool ParseLong(const std::string& s, long& out, long lo, long hi) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= lo && out <= hi;
}

// The shortest text that reads back the same, for messages ("1e-06", not "9.9999999999999995e-07").
std::string Number(double v) { return ShortestDecimal(v); }

// Names the first of words[from, to) that is not a finite number within the bound.
std::string BadCoordinates(const std::vector<std::string>& w, std::size_t from, std::size_t to) {
  // Parses the words a second time to find the one at fault, since the callers know only that one
  // of them failed.
  for (std::size_t i = from; i < to; ++i) {
    float v;
    if (!ParseCoordinate(w[i], v))
      return "bad number '" + w[i] + "' (finite, from -" + Number(InputScript::kMaxCoordinate) + " to " +
             Number(InputScript::kMaxCoordinate) + ")";
  }
  // Not reached by the callers here, which come after a failed ParseCoordinate on a word of the
  // same range.
  return "bad number";
}

}  // namespace

std::string InputScript::ToText() const {
  std::string out = std::string(kVersionTag) + std::to_string(kVersion) + "\n";
  // Views, deltas and events interleaved by frame so a recording reads in play order.
  std::size_t d = 0, v = 0;
  // v lives outside the lambda, so each call goes on where the last one stopped. A negative upTo
  // writes the views that remain.
  auto views = [&](long upTo) {
    for (; v < views_.size() && (upTo < 0 || views_[v].frame <= upTo); ++v) {
      const View& w = views_[v];
      out += "view " + std::to_string(w.frame) + " " + std::to_string(w.width) + " " + std::to_string(w.height) + " " +
             F(w.dpi) + (w.cursorLocked ? " locked\n" : " free\n");
    }
  };
  // Runs one pass beyond the last item, with frame -1, to write the deltas and views that are
  // left. With deltas for frames 1 to 3 and one event on frame 2, the output is frame 1, frame 2,
  // the event, frame 3.
  for (std::size_t k = 0; k <= items_.size(); ++k) {
    long frame = k < items_.size() ? items_[k].frame : -1;
    // Deltas up to the item's frame go first, so a frame's line stands above its events. A timed
    // item has no frame to compare with, so the remaining deltas are written before it.
    while (d < deltas_.size() && (frame < 0 || frame == 0 || deltas_[d].frame <= frame)) {
      // Views come ahead of the delta of their frame. The interleaving is for the reader: Parse
      // sorts the lines back into separate lists, each in line order.
      views(deltas_[d].frame);
      out += "frame " + std::to_string(deltas_[d].frame) + " " + D(deltas_[d].delta) + "\n";
      ++d;
    }
    if (k == items_.size()) views(-1);
    if (k == items_.size()) break;
    const Item& i = items_[k];
    const InputEvent& e = i.event;
    switch (e.kind) {
      case InputEvent::Kind::Key:
        out += "key " + When(i) + (e.down ? " down " : " up ") + std::string(KeyName(e.key)) + "\n";
        break;
      case InputEvent::Kind::Touch:
        out += "touch " + When(i) + " " + ActionName(e.action) + " " + std::to_string(e.fingerId) + " " +
               F(e.position.x) + " " + F(e.position.y) + "\n";
        break;
      case InputEvent::Kind::MouseMotion:
        out += "mouse " + When(i) + " " + F(e.position.x) + " " + F(e.position.y) + " " + F(e.delta.x) + " " +
               F(e.delta.y) + "\n";
        break;
      case InputEvent::Kind::MouseWheel:
        out += "wheel " + When(i) + " " + F(e.delta.y) + "\n";
        break;
      case InputEvent::Kind::PadAxis:
        out += "axis " + When(i) + " " + std::string(PadAxisName(e.axis)) + " " + F(e.value) + "\n";
        break;
      case InputEvent::Kind::Device:
        out += "device " + When(i) + " " + std::string(DeviceName(e.device)) + "\n";
        break;
    }
  }
  return out;
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error, long lastFrame,
                                              bool requireVersion) {
  InputScript script;
  bool versionSeen = false;
  // Fingers down now, in the order of the lines: a screen never holds more than kMaxFingersDown.
  std::vector<long> down;
  std::istringstream in{std::string(WithoutByteOrderMark(text))};
  std::string line;
  long lineNo = 0;
  // Uses lineNo as it stands at the call, so it must be raised before a line is checked. The
  // caller may pass no error string.
  auto fail = [&](const std::string& why) -> std::optional<InputScript> {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  // lastFrame can tighten the general bound but not widen it; 0 or less means none was given.
  const long maxFrame = lastFrame > 0 ? std::min(lastFrame, kMaxFrame) : kMaxFrame;
  // A frame past the end: the run's last frame when one is given, else the general bound.
  auto badFrame = [&](const std::string& word) {
    long f = 0;
    // Called once a word has failed against maxFrame. If it is still valid up to kMaxFrame, the
    // run's end is what refused it: with lastFrame 600, "700" gets this message, while "0" or
    // "abc" gets the general one below.
    if (ParseLong(word, f, 1, kMaxFrame) && lastFrame > 0)
      return fail("frame " + word + " is beyond the run's last frame " + std::to_string(lastFrame));
    return fail("bad frame '" + word + "' (a whole number from 1 to " + std::to_string(maxFrame) + ")");
  };
  while (std::getline(in, line)) {
    ++lineNo;
    DropCarriageReturn(line);
    if (line.size() > kMaxLineLength)
      return fail("line longer than " + std::to_string(kMaxLineLength) + " characters");
    // Must come before comments are cut, because the version line itself starts with '#'.
    if (IsVersionLine(line)) {
      const std::string number = line.substr(kVersionTag.size());
      long version = 0;
      if (versionSeen) return fail("a second version line");
      if (!ParseLong(number, version, 1, 1'000'000) || version != kVersion)
        return fail("unknown version '" + number + "' (this game reads version " + std::to_string(kVersion) + ")");
      versionSeen = true;
      continue;
    }
    // A '#' ends the line wherever it stands, so a note may follow an item. Lines left without
    // words are skipped below.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    const std::string& kind = w[0];
    if (kind == "frame") {
      long f;
      double delta;
      if (w.size() != 3) return fail("expected 'frame N DELTA'");
      if (!ParseLong(w[1], f, 1, maxFrame)) return badFrame(w[1]);
      if (!ParseDouble(w[2], delta, kMinDelta, kMaxDelta))
        return fail("bad frame delta '" + w[2] + "' (seconds from " + Number(kMinDelta) + " to " + Number(kMaxDelta) +
                    ")");
      script.AddFrameDelta(f, delta);
      continue;
    }
    if (kind == "view") {
      View v;
      // Read as long because ParseLong writes one, and narrowed to int after the range check.
      long width, height;
      double dpi;
      if (w.size() != 6 || (w[5] != "locked" && w[5] != "free"))
        return fail("expected 'view N WIDTH HEIGHT DPI locked|free'");
      if (!ParseLong(w[1], v.frame, 1, maxFrame)) return badFrame(w[1]);
      if (!ParseLong(w[2], width, 1, kMaxViewSide) || !ParseLong(w[3], height, 1, kMaxViewSide))
        return fail("bad view size '" + w[2] + " " + w[3] + "' (whole numbers from 1 to " +
                    std::to_string(kMaxViewSide) + ")");
      if (!ParseDouble(w[4], dpi, 1.0, 10000.0)) return fail("bad dpi '" + w[4] + "' (from 1 to 10000)");
      v.width = static_cast<int>(width);
      v.height = static_cast<int>(height);
      v.dpi = static_cast<float>(dpi);
      v.cursorLocked = w[5] == "locked";
      script.AddView(v);
      continue;
    }
    // The remaining kinds all have a frame or time as their second word, and the test of its first
    // character below needs that word to exist.
    if (w.size() < 2) return fail("missing frame or time");
    long frame = 0;
    double time = 0.0;
    // "@0.5" sets time and leaves frame at 0, which selects AtTime at the end of the loop. Without
    // the '@' the word must be a frame of 1 or more.
    if (w[1][0] == '@') {
      if (!ParseDouble(w[1].substr(1), time, 0.0, kMaxTime))
        return fail("bad time '" + w[1] + "' (seconds from 0 to " + Number(kMaxTime) + ")");
    } else if (!ParseLong(w[1], frame, 1, maxFrame)) {
      return badFrame(w[1]);
    }
    InputEvent e;
    if (kind == "key") {
      if (w.size() != 4 || (w[2] != "down" && w[2] != "up")) return fail("expected 'key WHEN down|up NAME'");
      KeyCode k = KeyFromName(w[3]);
      // None doubles as the answer for an unknown name, so a script cannot name it as a key.
      if (k == KeyCode::None) return fail("unknown key '" + w[3] + "'");
      e = InputEvent::KeyEvent(k, w[2] == "down");
    } else if (kind == "touch") {
      static const std::pair<const char*, TouchAction> kActions[] = {
          {"down", TouchAction::Down}, {"move", TouchAction::Move}, {"up", TouchAction::Up},
          {"cancel", TouchAction::Cancel}};
      long finger;
      Vector2 p;
      if (w.size() != 6) return fail("expected 'touch WHEN down|move|up|cancel FINGER X Y'");
      const TouchAction* action = nullptr;
      for (const auto& [name, a] : kActions)
        if (w[2] == name) action = &a;
      if (!action) return fail("unknown touch action '" + w[2] + "'");
      if (!ParseLong(w[3], finger, 0, kMaxFinger))
        return fail("bad finger '" + w[3] + "' (a whole number from 0 to " + std::to_string(kMaxFinger) + ")");
      if (!ParseCoordinate(w[4], p.x) || !ParseCoordinate(w[5], p.y)) return fail(BadCoordinates(w, 4, 6));
      auto held = std::find(down.begin(), down.end(), finger);
      // A repeated down is not counted twice, and an up or cancel for a finger that is not down
      // passes unchanged; what such events do is settled in Input::ApplyTouch, which has the same
      // limit on fingers.
      if (*action == TouchAction::Down && held == down.end()) {
        if (static_cast<int>(down.size()) == kMaxFingersDown)
          return fail("more than " + std::to_string(kMaxFingersDown) + " fingers down at once");
        down.push_back(finger);
      } else if ((*action == TouchAction::Up || *action == TouchAction::Cancel) && held != down.end()) {
        down.erase(held);
      }
      e = InputEvent::TouchEvent(static_cast<int>(finger), *action, p);
    } else if (kind == "mouse") {
      Vector2 p, d;
      if (w.size() != 6) return fail("expected 'mouse WHEN X Y DX DY'");
      if (!ParseCoordinate(w[2], p.x) || !ParseCoordinate(w[3], p.y) || !ParseCoordinate(w[4], d.x) ||
          !ParseCoordinate(w[5], d.y))
        return fail(BadCoordinates(w, 2, 6));
      e = InputEvent::Motion(p, d);
    } else if (kind == "wheel") {
      float amount;
      if (w.size() != 3) return fail("expected 'wheel WHEN AMOUNT'");
      if (!ParseCoordinate(w[2], amount)) return fail(BadCoordinates(w, 2, 3));
      e = InputEvent::Wheel(amount);
    } else if (kind == "axis") {
      double v;
      if (w.size() != 4) return fail("expected 'axis WHEN LeftX|LeftY|RightX|RightY VALUE'");
      const PadAxis a = PadAxisFromName(w[2]);
      // Count stands for an unknown name, and refusing it here keeps it from being used as an
      // axis.
      if (a == PadAxis::Count) return fail("unknown axis '" + w[2] + "' (LeftX, LeftY, RightX or RightY)");
      if (!ParseDouble(w[3], v, -1.0, 1.0)) return fail("bad axis value '" + w[3] + "' (from -1 to 1)");
      e = InputEvent::Axis(a, static_cast<float>(v));
    } else if (kind == "device") {
      if (w.size() != 3) return fail("expected 'device WHEN touch|keyboard|gamepad'");
      const auto d = DeviceFromName(w[2]);
      if (!d) return fail("unknown device '" + w[2] + "' (touch, keyboard or gamepad)");
      e = InputEvent::DeviceEvent(*d);
    } else {
      return fail("unknown item '" + kind + "'");
    }
    if (frame > 0) {
      script.At(frame, e);
    } else {
      script.AtTime(time, e);
    }
  }
  if (requireVersion && !versionSeen) {
    // The whole text has been read by now, so lineNo is reset to point the message at the top,
    // where ToText puts the version line.
    lineNo = 1;
    return fail("no '" + std::string(kVersionTag) + std::to_string(kVersion) + "' line");
  }
  return script;
}

bool InputScript::Save(const std::string& path) const {
  // Binary mode keeps the "\n" line ends as they are on each platform. A file already at this path
  // is overwritten.
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  out << ToText();
  return static_cast<bool>(out);
}

std::optional<std::string> InputScript::ReadFileBounded(const std::string& path, const std::string& what,
                                                        std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    // With an empty what, the message goes straight to the quoted path.
    if (error) *error = "cannot read " + what + (what.empty() ? "'" : " '") + path + "': " + why;
    return std::nullopt;
  };
  const std::string tooLarge = "it is larger than " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MB";
  std::error_code ec;
  // The error_code form reports trouble through ec and the status instead of throwing, so a
  // missing path ends as a message.
  const std::filesystem::file_status st = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(st)) return fail("no such file");
  if (std::filesystem::is_directory(st)) return fail("it is a directory");
  // Devices and pipes never end or block without a writer: only regular files are read.
  if (!std::filesystem::is_regular_file(st)) return fail("it is not a regular file (a device or a pipe)");
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return fail(ec.message());
  // Checked before the buffer is allocated, so a huge file costs no memory.
  if (size > kMaxFileBytes) return fail(tooLarge);
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("it cannot be opened");
  // Read at most one byte past the bound, so a file that grows while it is read is still refused.
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Reaching the end of the file early is the normal case, as the buffer is a byte longer than the
  // file, and it sets the stream's fail bit. Only bad() therefore counts as an error.
  if (in.bad()) return fail("a read error");
  // Cuts the buffer to what was read: a file of 100 bytes gets a buffer of 101 and ends at 100.
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxFileBytes) return fail(tooLarge);
  return text;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
  // On failure error holds either a message naming the file or, from Parse, one that begins with
  // the line number.
  std::optional<std::string> text = ReadFileBounded(path, "", error);
  if (!text) return std::nullopt;
  return Parse(*text, error);
}

}  // namespace platform

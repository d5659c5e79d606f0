/*
 * Turns the command line into a DesktopOptions and stops at the first mistake, with a message and
 * the usage text on stderr. One loop walks the arguments: switches are handled at once, while a
 * flag with a value takes the argument after it, which is checked before it is stored. Rules that
 * tie flags together, such as the picture frames against the frame count, wait until the loop has
 * ended, so those flags may come in either order. Fields are filled as the loop goes, so after an
 * error some of them may already have changed. PictureAt builds the file names for the listed
 * frames.
 */
#include "app/desktop/DesktopOptions.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <set>
#include <type_traits>

#include "app/common/CheckedNumber.h"
#include "app/common/LogFlag.h"
#include "platform/input/InputScript.h"

namespace app {

namespace {

// Bounds of the numeric flags (the renderer clamps its scale to the same range).
constexpr long kMaxFrames = platform::InputScript::kMaxFrame;
constexpr int kMaxSide = 16384;
constexpr double kMinRenderScale = 0.25, kMaxRenderScale = 2.0;


}  // namespace

// Written by hand, not built from the parser's table, so a new flag has to be added here as well.
const char* const kDesktopUsage =
    "usage: zombies [--scene NAME] [--width W] [--height H] [--fullscreen] [--stats]\n"
    "               [--frames N] [--screenshot FILE.png] [--input FILE] [--record FILE]\n"
    "               [--quality N] [--render-scale S] [--log info|warning|error|none]\n"
    "               [--ads offline|fail] [--effects all|none|aa,bloom,blur,reflections]\n"
    "               [--place X,Y,Z,YAW] [--screenshot-at F1,F2,...]\n";

// Only fields whose flags appear are written, so `o` should arrive holding its defaults; frames at
// 0 is later read as "not given".
ParseResult ParseDesktopOptions(int argc, char** argv, DesktopOptions& o, bool inBrowser) {
  auto fail = [](const std::string& text) {
    std::fprintf(stderr, "error: %s\n%s", text.c_str(), kDesktopUsage);
    return ParseResult::Error;
  };
  // Each flag once: a second one would silently win over the first.
  std::set<std::string> given;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Returns on the spot: a mistake before the help flag is still reported as an error, and
    // nothing after it is looked at.
    if (a == "--help" || a == "-h") return ParseResult::Help;
    if (a.rfind("--", 0) == 0 && !given.insert(a).second) return fail(a + " is given twice");
    if (inBrowser && (a == "--input" || a == "--record" || a == "--screenshot" || a == "--screenshot-at"))
      return fail(a + " is not available in the browser (the page has no files to read or write)");
    if (a == "--stats") {
      o.stats = true;
      continue;
    }
    if (a == "--fullscreen") {
      o.fullscreen = true;
      continue;
    }
    // A flag listed here also needs its own branch below: the last `else` takes whatever is left
    // and stores it as the recording's file name.
    static const char* const kValued[] = {"--scene", "--frames", "--screenshot", "--input", "--record", "--width",
                                          "--height", "--quality", "--render-scale", "--log", "--ads",
                                          "--effects", "--place", "--screenshot-at"};
    if (std::find_if(std::begin(kValued), std::end(kValued), [&](const char* f) { return a == f; }) ==
        std::end(kValued))
      return fail("unknown argument '" + a + "'");
    if (i + 1 >= argc) return fail(a + " needs a value");
    // A flag is never a flag's value: "--record --stats" names no file.
    if (std::string(argv[i + 1]).rfind("--", 0) == 0)
      return fail(a + " needs a value, not the flag '" + std::string(argv[i + 1]) + "'");
    // Steps over the value, so the next turn of the loop starts at the following flag.
    const std::string v = argv[++i];
    // A comma list, every item kept (empty ones too, so "1,2," is not taken for "1,2").
    auto items = [](const std::string& list) {
      // Starting with one empty item makes the item count the comma count plus one: "1,2," gives
      // "1", "2" and "".
      std::vector<std::string> out(1);
      for (char c : list) {
        if (c == ',') {
          out.emplace_back();
        } else {
          out.back() += c;
        }
      }
      return out;
    };
    // Writes `out` only when the value parses within the bounds, so a refused one leaves the field
    // alone. The cast takes its type from the field, since frames is a long and the sides are
    // ints.
    auto whole = [&](std::int64_t lo, std::int64_t hi, auto& out) {
      const auto n = ParseWhole(v, lo, hi);
      if (n) out = static_cast<std::remove_reference_t<decltype(out)>>(*n);
      return n.has_value();
    };
    const std::string range = " must be a whole number from ";
    if (a == "--scene") {
      if (v.empty()) return fail("--scene needs a scene name");
      o.scene = v;
    } else if (a == "--frames") {
      if (!whole(1, kMaxFrames, o.frames))
        return fail("--frames" + range + "1 to " + std::to_string(kMaxFrames) + ", not '" + v + "'");
    } else if (a == "--width" || a == "--height") {
      // The conditional picks the field itself, not a copy, so one branch can fill either side.
      if (!whole(1, kMaxSide, a == "--width" ? o.width : o.height))
        return fail(a + range + "1 to " + std::to_string(kMaxSide) + ", not '" + v + "'");
    } else if (a == "--quality") {
      // The levels are known once the engine is up; main checks the upper end.
      if (!whole(0, 1000, o.quality)) return fail("--quality" + range + "0 up, not '" + v + "'");
    } else if (a == "--render-scale") {
      const auto scale = ParseReal(v, kMinRenderScale, kMaxRenderScale);
      if (!scale)
        return fail("--render-scale must be a number from " + FormatNumber(kMinRenderScale) + " to " +
                    FormatNumber(kMaxRenderScale) + ", not '" + v + "'");
      o.renderScale = static_cast<float>(*scale);
    } else if (a == "--log") {
      if (!IsLogLevelName(v)) return fail("--log must be info, warning, error or none, not '" + v + "'");
      o.log = v;
    } else if (a == "--ads") {
      if (v != "offline" && v != "fail") return fail("--ads must be offline or fail, not '" + v + "'");
      o.adsFail = v == "fail";
    } else if (a == "--place") {
      const std::vector<std::string> list = items(v);
      // Filled locally first, so `place` is set only once all four numbers have passed.
      std::array<double, 4> at{};
      if (list.size() != 4) return fail("--place must be four numbers X,Y,Z,YAW, not '" + v + "'");
      for (std::size_t k = 0; k < 4; ++k) {
        const auto x = ParseReal(list[k], -10000.0, 10000.0);
        if (!x) return fail("--place must be four numbers X,Y,Z,YAW (each -10000 to 10000), not '" + v + "'");
        at[k] = *x;
      }
      o.place = at;
    } else if (a == "--screenshot-at") {
      const std::string says = "--screenshot-at must be rising whole frame numbers from 1 to " +
                               std::to_string(kMaxFrames) + ", separated by commas, not '" + v + "'";
      o.screenshotAt.clear();
      for (const std::string& item : items(v)) {
        const auto n = ParseWhole(item, 1, kMaxFrames);
        // Each frame must be greater than the one before, so "10,10" and "20,5" are refused. The
        // checks after the loop rely on this: back() is the highest frame.
        if (!n || (!o.screenshotAt.empty() && *n <= o.screenshotAt.back())) return fail(says);
        o.screenshotAt.push_back(static_cast<long>(*n));
      }
    } else if (a == "--effects") {
      // Also set for "none", which adds nothing to the list: this flag is what tells "none" from
      // no --effects at all.
      o.effectsGiven = true;
      if (v.empty()) return fail("--effects needs all, none or a list of aa, bloom, blur and reflections");
      if (v == "all" || v == "none") {
        if (v == "all") o.effects = {"aa", "bloom", "blur", "reflections"};
        continue;
      }
      for (const std::string& item : items(v)) {
        if (item != "aa" && item != "bloom" && item != "blur" && item != "reflections")
          return fail("--effects: unknown effect '" + item + "' in '" + v + "' (aa, bloom, blur, reflections, all or none)");
        o.effects.push_back(item);
      }
    } else if (v.empty()) {
      // Only --screenshot, --input and --record get this far, so one check covers the three file
      // names.
      return fail(a + " needs a file name");
    } else if (a == "--screenshot") {
      o.screenshot = v;
    } else if (a == "--input") {
      o.input = v;
    } else {
      o.record = v;
    }
  }
  if (!o.screenshotAt.empty()) {
    if (o.screenshot.empty()) return fail("--screenshot-at needs --screenshot FILE.png, whose name its pictures take");
    // Without --frames the run lasts to the last listed picture: "10,40" gives 40 frames.
    if (o.frames <= 0) o.frames = o.screenshotAt.back();
    if (o.screenshotAt.back() > o.frames)
      return fail("--screenshot-at frame " + std::to_string(o.screenshotAt.back()) + " is past --frames " +
                  std::to_string(o.frames));
  }
  // A screenshot without a frame count still needs one frame to be drawn.
  if (!o.screenshot.empty() && o.frames <= 0) o.frames = 1;
  return ParseResult::Run;
}

// The last dot starts an extension only if it lies in the last part of the path and not straight
// after the slash. Frame 40 turns "out/shot.png" into "out/shot-40.png", "out.d/shot" into
// "out.d/shot-40" and "out/.png" into "out/.png-40".
std::string PictureAt(const std::string& file, long frame) {
  const std::size_t slash = file.find_last_of('/');
  const std::size_t dot = file.find_last_of('.');
  const bool ext = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  const std::string stem = ext ? file.substr(0, dot) : file;
  return stem + "-" + std::to_string(frame) + (ext ? file.substr(dot) : std::string());
}

}  // namespace app

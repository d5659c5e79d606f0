#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "scenes/SceneList.h"

namespace app {

/// The desktop (and web) game's command line, checked.
struct DesktopOptions {
  std::string scene = scenes::kFirstScene;
  long frames = 0;
  std::string screenshot;
  /// Frames at which a picture is written besides the last one ("shot.png" at 40: "shot-40.png").
  std::vector<long> screenshotAt;
  std::string input;
  std::string record;
  int width = 1280;
  int height = 720;
  bool stats = false;
  bool fullscreen = false;
  int quality = -1;
  float renderScale = 0.0f;
  std::string log = "warning";
  /// Every advert load fails, as with no network: the game's no-advert paths.
  bool adsFail = false;
  /// Effects switched on at start for measurements: "aa", "bloom", "blur", "reflections".
  std::vector<std::string> effects;
  bool effectsGiven = false;
  /// Where the player stands at start (x, y, z and the yaw in degrees), for pictures of a map's areas.
  std::optional<std::array<double, 4>> place;
};


/// The command line's summary, printed by --help and after an error.
extern const char* const kDesktopUsage;

enum class ParseResult { Run, Help, Error };

/// The picture of a listed frame: the screenshot's name with the frame before its extension.
std::string PictureAt(const std::string& file, long frame);

#ifdef __EMSCRIPTEN__
inline constexpr bool kInBrowser = true;
#else
inline constexpr bool kInBrowser = false;
#endif

/// Reads the flags into `o`; an error is printed (naming the flag and the value) and returned. In a
/// browser the flags that read or write files are refused: the page's files live in its memory,
/// where nobody can put a script or take a picture or recording.
ParseResult ParseDesktopOptions(int argc, char** argv, DesktopOptions& o, bool inBrowser = kInBrowser);

}  // namespace app

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runner {

/// What one headless run does, from the command line.
struct Options {
  std::string scene;
  /// "Easy", "Medium" or "Hard"; empty leaves the scene's own difficulty.
  std::string difficulty;
  /// The map a bot picks when the run starts in the menu ("UFPS_SkyCity" or "Map_v2"); empty
  /// takes the first map.
  std::string map;
  /// Simulated seconds to run (wall time fed to the engine).
  double seconds = 60.0;
  std::uint64_t seed = 1;
  bool bot = false;
  std::string recordPath;
  std::string replayPath;
  bool restartOnDeath = false;
  /// Frames per simulated second.
  double fps = 60.0;
  /// Lowest developer log level echoed to standard error: "info", "warning", "error" or "none".
  std::string log = "warning";
  /// Progress lines on standard error every simulated minute.
  bool progress = true;
};

/// The outcome of reading the arguments: options, a request for help, or an error text.
struct ParsedArguments {
  std::optional<Options> options;
  bool help = false;
  std::string error;
};

/// Reads the arguments (without the program name) on top of the given defaults.
ParsedArguments ParseArguments(const std::vector<std::string>& args, const Options& defaults = {});

/// The usage text.
std::string Usage();

/// The arguments that reproduce a run's settings (what a recording's header keeps).
std::vector<std::string> SettingsArguments(const Options& o);

}  // namespace runner

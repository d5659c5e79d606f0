#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/runner/DesignOverrides.h"

namespace runner {

/// Longest run --seconds accepts (about eleven and a half days of game time).
inline constexpr double kMaxSeconds = 1e6;
/// The range of --fps.
inline constexpr double kMinFps = 4.0;
inline constexpr double kMaxFps = 1000.0;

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
  /// --seconds was given (a replay refuses it: it runs the recorded frames).
  bool secondsGiven = false;
  std::uint64_t seed = 1;
  bool bot = false;
  /// The bot also does the ritual side quest (needs bot).
  bool quest = false;
  std::string recordPath;
  std::string replayPath;
  bool restartOnDeath = false;
  /// Frames per simulated second.
  double fps = 60.0;
  /// Lowest developer log level echoed to standard error: "info", "warning", "error" or "none".
  std::string log = "warning";
  /// Progress lines on standard error every simulated minute.
  bool progress = true;
  /// The advert service: "offline" (our own, always has an advert) or "fail" (every load fails).
  std::string ads = "offline";
  /// A balance report: the directory its CSV files go to (empty: a single run).
  std::string reportDir;
  /// Games per map and difficulty in a report.
  int games = 20;
  /// One game of a report, played by a child of the report's process: the file its records go to.
  std::string reportGame;
  /// A report's steps on their own, for a client that plays the games elsewhere: print the games
  /// (--report-plan), or write the CSV files from the games' records left in DIR/parts (--report-merge).
  bool reportPlan = false;
  bool reportMerge = false;
  /// Designer values changed by name (--set NAME=VALUE), in the order given.
  std::vector<DesignSetting> designSettings;
};

/// The most games per map and difficulty a report plays.
inline constexpr int kMaxReportGames = 10000;
/// A report's game length when --seconds is not given.
inline constexpr double kReportSeconds = 1800.0;

/// The outcome of reading the arguments: options, a request for help, or an error text.
struct ParsedArguments {
  std::optional<Options> options;
  bool help = false;
  /// --set help: list the designer values --set knows.
  bool designHelp = false;
  std::string error;
};

/// Reads the arguments (without the program name) on top of the given defaults.
ParsedArguments ParseArguments(const std::vector<std::string>& args, const Options& defaults = {});

/// The usage text.
std::string Usage();

/// Why a recording's settings line is not one SettingsArguments could have written (an empty text
/// when it is): only those flags, each with a valid value, and a scene.
std::string CheckSettingsArguments(const std::vector<std::string>& settings);

/// A recording's settings (checked by CheckSettingsArguments) with the flags given beside it in
/// their place: a flag given wins over the recorded one, --set by the name it sets.
std::vector<std::string> WithOverrides(const std::vector<std::string>& recorded, const std::vector<std::string>& given);

/// The arguments that reproduce a run's settings (what a recording's header keeps; the length is
/// the recording's own).
std::vector<std::string> SettingsArguments(const Options& o);

}  // namespace runner

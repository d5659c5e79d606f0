/*
 * Turns command-line words into checked Options, and the settings of a run back into words.
 * ParseArguments goes through the words once, hands each flag with a value to ReadValue, and lets
 * CheckCombination judge the finished set, so the order of flags on the line does not affect those
 * rules. The first problem ends the parse with a message and no options. For recordings,
 * SettingsArguments writes the words, CheckSettingsArguments tests such a list, and WithOverrides
 * joins it with the flags given now into a list for ParseArguments to read again.
 */
#include "app/runner/Options.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "app/common/CheckedNumber.h"
#include "app/common/LogFlag.h"

namespace runner {

namespace {

// Serves the messages and also the numbers in a recording's settings, so whatever it prints there
// has to be readable by ParseArguments.
std::string Text(double v) { return app::FormatNumber(v); }

}  // namespace

std::string Usage() {
  return "usage: zombies-headless [--scene NAME] [--difficulty Easy|Medium|Hard] [--seconds N] [--seed S]\n"
         "                        [--bot [--quest] [--map UFPS_SkyCity|Map_v2]] [--record FILE | --replay FILE]\n"
         "                        [--restart-on-death] [--fps N] [--log info|warning|error|none] [--quiet]\n"
         "                        [--ads offline|fail] [--set NAME=VALUE ...]\n"
         "       zombies-headless --report DIR [--games N] [--scene UFPS_SkyCity|Map_v2] [--difficulty D]\n"
         "                        [--seconds T] [--seed S] [--fps N] [--set NAME=VALUE ...]\n"
         "       zombies-headless --set help     (the designer values --set can change)\n";
}

namespace {

// One flag that takes a value, checked into `o`. Returns what was wrong, or nothing.
std::string ReadValue(const std::string& a, const std::string& v, Options& o) {
  if (a == "--scene") {
    // An empty word gets this far because the caller turns away only a missing value or one that
    // starts with "--".
    if (v.empty()) return "--scene needs a scene name";
    o.scene = v;
  } else if (a == "--map") {
    if (v != "UFPS_SkyCity" && v != "Map_v2") return "--map must be UFPS_SkyCity or Map_v2, not '" + v + "'";
    o.map = v;
  } else if (a == "--difficulty") {
    if (v != "Easy" && v != "Medium" && v != "Hard")
      return "--difficulty must be Easy, Medium or Hard, not '" + v + "'";
    o.difficulty = v;
  } else if (a == "--seconds") {
    // The parser's range includes 0, so zero is refused by a test of its own. Whether the time is
    // enough for one frame depends on --fps, which may come later on the line, so CheckCombination
    // decides that.
    const auto seconds = app::ParseReal(v, 0.0, kMaxSeconds);
    if (!seconds || *seconds <= 0.0)
      return "--seconds must be a positive number of at most " + Text(kMaxSeconds) + ", not '" + v + "'";
    o.seconds = *seconds;
    // Tells a length that was typed from the default one: a report puts its own default in place
    // of the latter, and a replay refuses the former.
    o.secondsGiven = true;
  } else if (a == "--seed") {
    const auto seed = app::ParseUnsigned(v);
    if (!seed) return "--seed must be a whole number from 0 to 2^64-1, not '" + v + "'";
    o.seed = *seed;
  } else if (a == "--record") {
    if (v.empty()) return "--record needs a file name";
    o.recordPath = v;
  } else if (a == "--replay") {
    if (v.empty()) return "--replay needs a file name";
    o.replayPath = v;
  } else if (a == "--fps") {
    const auto fps = app::ParseReal(v, kMinFps, kMaxFps);
    if (!fps) return "--fps must be a number from " + Text(kMinFps) + " to " + Text(kMaxFps) + ", not '" + v + "'";
    o.fps = *fps;
  } else if (a == "--log") {
    if (!app::IsLogLevelName(v))
      return "--log must be info, warning, error or none, not '" + v + "'";
    o.log = v;
  } else if (a == "--report") {
    if (v.empty()) return "--report needs a directory";
    o.reportDir = v;
  } else if (a == "--report-game") {
    if (v.empty()) return "--report-game needs a file name";
    o.reportGame = v;
  } else if (a == "--games") {
    const auto games = app::ParseUnsigned(v);
    // The range is tested on the 64-bit number before the cast to int; cast first, 4294967297
    // could pass as 1.
    if (!games || *games < 1 || *games > static_cast<std::uint64_t>(kMaxReportGames))
      return "--games must be a whole number from 1 to " + std::to_string(kMaxReportGames) + ", not '" + v + "'";
    o.games = static_cast<int>(*games);
  } else if (a == "--ads") {
    if (v != "offline" && v != "fail") return "--ads must be offline or fail, not '" + v + "'";
    o.ads = v;
  }
  // A flag that no branch knows ends here without an error. The caller sends only the flags it
  // lists, so a new flag with a value needs an entry there and a branch here.
  return {};
}

// The flags given together: what cannot be combined, and what a report sets by itself.
std::string CheckCombination(Options& o, bool gamesGiven) {
  // A report plays its own bot games on the maps; single-run flags have no place in it.
  if (gamesGiven && o.reportDir.empty()) return "--games needs --report";
  // A report and a single game of a report obey the same limits; the messages name whichever of
  // the two flags was given.
  if (!o.reportDir.empty() || !o.reportGame.empty()) {
    if (!o.reportDir.empty() && !o.reportGame.empty()) return "--report cannot be combined with --report-game";
    const std::string flag = o.reportDir.empty() ? "--report-game" : "--report";
    if (o.bot || o.quest || !o.map.empty() || !o.recordPath.empty() || !o.replayPath.empty() || o.restartOnDeath)
      return flag + " cannot be combined with --bot, --quest, --map, --record, --replay or --restart-on-death";
    if (!o.scene.empty() && o.scene != "UFPS_SkyCity" && o.scene != "Map_v2")
      return flag + " plays the maps: --scene must be UFPS_SkyCity or Map_v2, not '" + o.scene + "'";
    // A report may leave the map and the difficulty open, but one game of it has to name both.
    if (!o.reportGame.empty() && (o.scene.empty() || o.difficulty.empty()))
      return "--report-game needs --scene and --difficulty";
    // Has to come before the test for at least one frame further down, which reads the seconds.
    if (!o.secondsGiven) o.seconds = kReportSeconds;
    // Game k plays seed + k: the last one must not wrap past 2^64-1.
    if (!o.reportDir.empty() && o.seed > std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(o.games - 1))
      return "--seed " + std::to_string(o.seed) + " with --games " + std::to_string(o.games) +
             " runs past seed 2^64-1 (the largest first seed is " +
             std::to_string(std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(o.games - 1)) + ")";
  }
  if ((o.reportPlan || o.reportMerge) && o.reportDir.empty()) return "--report-plan and --report-merge need --report";
  if (o.reportPlan && o.reportMerge) return "--report-plan cannot be combined with --report-merge";
  // A replay is the recorded input alone; a bot on top would change the run it reproduces.
  if (!o.replayPath.empty() && o.bot) return "--bot cannot be combined with --replay";
  if (o.quest && !o.bot) return "--quest needs --bot (the bot does the quest)";
  if (!o.replayPath.empty() && !o.recordPath.empty()) return "--record cannot be combined with --replay";
  // A replay runs exactly the recorded frames.
  if (!o.replayPath.empty() && o.secondsGiven)
    return "--seconds cannot be combined with --replay (a replay runs the recorded frames)";
  // The frame count is rounded to the nearest: at 60 frames a second, 0.01 s is 0.6 of a frame and
  // passes as 1, while 0.008 s is 0.48 and is refused. A replay is left out because its length
  // comes from the recording.
  if (o.replayPath.empty() && std::llround(o.seconds * o.fps) < 1)
    return "--seconds " + Text(o.seconds) + " is shorter than one frame at " + Text(o.fps) + " frames a second";
  // The map is chosen in the menu, by the bot's taps; with no --scene the runner plays its default
  // map, where --map could not act.
  if (!o.map.empty() && (o.scene != "Menu" || !o.bot)) return "--map needs --scene Menu and --bot";
  return {};
}

}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& args, const Options& defaults) {
  ParsedArguments result;
  // Flags are written into this copy, and result.options is filled only after all checks have
  // passed, so a caller that finds options can rely on the whole set having been checked.
  Options o = defaults;
  auto fail = [&](std::string text) {
    result.error = std::move(text);
    return result;
  };
  // Kept apart from the number of games, since a typed count may equal the default.
  bool gamesGiven = false;
  // Each flag once (--set once per name): a second one would silently win over the first.
  std::set<std::string> given;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    // A failed insert means the flag was seen before. --set is exempt because it may be repeated;
    // its names go into the same set further down, each with "--set " in front.
    if (a.rfind("--", 0) == 0 && a != "--set" && !given.insert(a).second) return fail(a + " is given twice");
    // A flag is never a flag's value: "--record --quiet" names no file.
    auto value = [&](std::string& out) {
      // Taking the value moves i past it, so the loop does not read it as an argument of its own.
      // When there is none, i stays put and the message below can quote the word that follows. A
      // word such as "-5" counts as a value and is left to the flag's own check.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
      out = args[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      // Help ends the parse at once: the words after it are not read and no combination is
      // checked, but a mistake before it is still reported first.
      result.help = true;
      return result;
    } else if (a == "--bot") {
      o.bot = true;
    } else if (a == "--quest") {
      o.quest = true;
    } else if (a == "--restart-on-death") {
      o.restartOnDeath = true;
    } else if (a == "--quiet") {
      o.progress = false;
    } else if (a == "--report-plan") {
      o.reportPlan = true;
    } else if (a == "--report-merge") {
      o.reportMerge = true;
    } else if (a == "--set") {
      if (!value(v)) return fail("--set needs NAME=VALUE (--set help lists the names)");
      if (v == "help") {
        result.designHelp = true;
        return result;
      }
      std::string why;
      const std::optional<DesignSetting> setting = ParseDesignSetting(v, why);
      if (!setting) return fail(why);
      if (!given.insert("--set " + setting->name).second) return fail("--set " + setting->name + " is given twice");
      o.designSettings.push_back(*setting);
    } else if (a == "--scene" || a == "--difficulty" || a == "--seconds" || a == "--seed" || a == "--record" ||
               a == "--replay" || a == "--fps" || a == "--log" || a == "--ads" ||
               a == "--map" || a == "--report" || a == "--games" || a == "--report-game") {
      if (!value(v))
        return fail(a + " needs a value" + (i + 1 < args.size() ? ", not the flag '" + args[i + 1] + "'" : ""));
      if (a == "--games") gamesGiven = true;
      if (std::string why = ReadValue(a, v, o); !why.empty()) return fail(why);
    } else {
      return fail("unknown argument '" + a + "'");
    }
  }
  if (std::string why = CheckCombination(o, gamesGiven); !why.empty()) return fail(why);
  result.options = o;
  return result;
}

// The recorded words that are overridden are dropped, not just followed by the new ones, because
// ParseArguments refuses a flag that is given twice. Recorded "--scene Map_v2 --seed 5 --set
// price.box=100" with "--seed 9" given becomes "--scene Map_v2 --set price.box=100 --seed 9".
std::vector<std::string> WithOverrides(const std::vector<std::string>& recorded, const std::vector<std::string>& given) {
  // A flag's name, and for --set the name of the value it sets: what a second one would override.
  auto key = [](const std::vector<std::string>& args, std::size_t i) {
    // For "--set price.box=100" the key is "--set price.box", so a new price for the box leaves
    // the other recorded settings alone.
    if (args[i] != "--set" || i + 1 >= args.size()) return args[i];
    return "--set " + args[i + 1].substr(0, args[i + 1].find('='));
  };
  // This is the only flag without a value that CheckSettingsArguments lets into a recording.
  // Another one allowed there must be named here too, or the word after it would be taken for its
  // value.
  auto takesValue = [](const std::string& flag) { return flag != "--restart-on-death"; };
  std::set<std::string> overridden;
  // Values need no key of their own, and the "--" test passes over them since ParseArguments
  // accepts no value that begins that way.
  for (std::size_t i = 0; i < given.size(); ++i)
    if (given[i].rfind("--", 0) == 0) overridden.insert(key(given, i));
  std::vector<std::string> out;
  for (std::size_t i = 0; i < recorded.size(); ++i) {
    const bool valued = takesValue(recorded[i]) && i + 1 < recorded.size();
    if (!overridden.count(key(recorded, i))) {
      out.push_back(recorded[i]);
      if (valued) out.push_back(recorded[i + 1]);
    }
    // Steps over the value whether its flag was kept or dropped; otherwise the next turn would
    // treat the value as a flag and copy it out alone.
    if (valued) ++i;
  }
  out.insert(out.end(), given.begin(), given.end());
  return out;
}

std::string CheckSettingsArguments(const std::vector<std::string>& settings) {
  static const char* const kAllowed[] = {"--scene", "--seed", "--fps", "--difficulty", "--restart-on-death", "--ads",
                                         "--set"};
  // The names are tested before the parse because flags such as --seconds or --bot would parse
  // well but do not belong to a recording's settings.
  for (const std::string& a : settings)
    if (a.rfind("--", 0) == 0 && std::find(std::begin(kAllowed), std::end(kAllowed), a) == std::end(kAllowed))
      return "'" + a + "' is not a recorded setting (a recording keeps --scene, --seed, --fps, --difficulty, "
             "--restart-on-death, --ads and --set)";
  ParsedArguments parsed = ParseArguments(settings);
  // A help request leaves both the options and the error empty, so it needs its own text; an empty
  // answer from this function means that the list is good.
  if (parsed.designHelp) return "'--set help' is not a setting";
  if (!parsed.options) return parsed.error;
  // ParseArguments accepts a line without a scene, but a recording has to say where it was played.
  if (parsed.options->scene.empty()) return "it names no --scene";
  return "";
}

// The scene must already be filled in: an empty one would be written as an empty value, which
// ReadValue refuses when the recording is read. The words written here also have to stay within
// the list that CheckSettingsArguments allows.
std::vector<std::string> SettingsArguments(const Options& o) {
  std::vector<std::string> out = {"--scene", o.scene, "--seed", std::to_string(o.seed), "--fps", Text(o.fps)};
  if (!o.difficulty.empty()) {
    out.push_back("--difficulty");
    out.push_back(o.difficulty);
  }
  if (o.restartOnDeath) out.push_back("--restart-on-death");
  if (o.ads != "offline") {
    out.push_back("--ads");
    out.push_back(o.ads);
  }
  for (const DesignSetting& s : o.designSettings) {
    out.push_back("--set");
    // Joined in the form that ParseDesignSetting splits again at the first '='.
    out.push_back(s.name + "=" + Text(s.value));
  }
  // A recording of a menu run holds the bot's taps, so the map needs no flag of its own.
  return out;
}

}  // namespace runner

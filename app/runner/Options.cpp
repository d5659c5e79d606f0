#include "app/runner/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace runner {

namespace {

bool ToDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
}

bool ToSeed(const std::string& s, std::uint64_t& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::string FormatNumber(double v) {
  std::ostringstream o;
  o.precision(17);
  o << v;
  return o.str();
}

}  // namespace

std::string Usage() {
  return "usage: zombies-headless [--scene NAME] [--difficulty Easy|Medium|Hard] [--seconds N] [--seed S]\n"
         "                        [--bot [--map UFPS_SkyCity|Map_v2]] [--record FILE | --replay FILE] [--restart-on-death]\n"
         "                        [--fps N] [--log info|warning|error|none] [--quiet]\n";
}

ParsedArguments ParseArguments(const std::vector<std::string>& args, const Options& defaults) {
  ParsedArguments result;
  Options o = defaults;
  auto fail = [&](std::string text) {
    result.error = std::move(text);
    return result;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      result.help = true;
      return result;
    } else if (a == "--bot") {
      o.bot = true;
    } else if (a == "--restart-on-death") {
      o.restartOnDeath = true;
    } else if (a == "--quiet") {
      o.progress = false;
    } else if (a == "--scene" || a == "--difficulty" || a == "--seconds" || a == "--seed" || a == "--record" ||
               a == "--replay" || a == "--fps" || a == "--log" || a == "--map") {
      if (!value(v)) return fail(a + " needs a value");
      if (a == "--scene") {
        if (v.empty()) return fail("--scene needs a scene name");
        o.scene = v;
      } else if (a == "--map") {
        if (v != "UFPS_SkyCity" && v != "Map_v2") return fail("--map must be UFPS_SkyCity or Map_v2, not '" + v + "'");
        o.map = v;
      } else if (a == "--difficulty") {
        if (v != "Easy" && v != "Medium" && v != "Hard")
          return fail("--difficulty must be Easy, Medium or Hard, not '" + v + "'");
        o.difficulty = v;
      } else if (a == "--seconds") {
        if (!ToDouble(v, o.seconds) || o.seconds <= 0.0)
          return fail("--seconds must be a positive number, not '" + v + "'");
      } else if (a == "--seed") {
        if (!ToSeed(v, o.seed)) return fail("--seed must be a whole number from 0 to 2^64-1, not '" + v + "'");
      } else if (a == "--record") {
        if (v.empty()) return fail("--record needs a file name");
        o.recordPath = v;
      } else if (a == "--replay") {
        if (v.empty()) return fail("--replay needs a file name");
        o.replayPath = v;
      } else if (a == "--fps") {
        if (!ToDouble(v, o.fps) || o.fps < 4.0 || o.fps > 1000.0)
          return fail("--fps must be a number from 4 to 1000, not '" + v + "'");
      } else if (a == "--log") {
        if (v != "info" && v != "warning" && v != "error" && v != "none")
          return fail("--log must be info, warning, error or none, not '" + v + "'");
        o.log = v;
      }
    } else {
      return fail("unknown argument '" + a + "'");
    }
  }
  // A replay is the recorded input alone; a bot on top would change the run it reproduces.
  if (!o.replayPath.empty() && o.bot) return fail("--bot cannot be combined with --replay");
  if (!o.replayPath.empty() && !o.recordPath.empty()) return fail("--record cannot be combined with --replay");
  // The map is chosen in the menu, by the bot's taps.
  // (No --scene is the menu too: runs start there by default.)
  if (!o.map.empty() && ((!o.scene.empty() && o.scene != "Menu") || !o.bot))
    return fail("--map needs --scene Menu and --bot");
  result.options = o;
  return result;
}

std::vector<std::string> SettingsArguments(const Options& o) {
  std::vector<std::string> out = {"--scene", o.scene, "--seconds", FormatNumber(o.seconds)};
  out.insert(out.end(), {"--seed", std::to_string(o.seed), "--fps", FormatNumber(o.fps)});
  if (!o.difficulty.empty()) {
    out.push_back("--difficulty");
    out.push_back(o.difficulty);
  }
  if (o.restartOnDeath) out.push_back("--restart-on-death");
  // A recording of a menu run holds the bot's taps, so the map needs no flag of its own.
  return out;
}

}  // namespace runner

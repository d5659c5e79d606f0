/*
 * Starts the headless program as a child process and picks its one-line JSON result apart for the
 * tests. RunRunner builds a quoted shell command, sends both output streams to temporary files,
 * and reads them back into an Outcome. Field, Keys and WithoutWallTime then scan that text by
 * plain string search, which relies on flat JSON with no spaces around the colons.
 */
#include "tests/runner/RunnerSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace runner_test {

namespace {

std::string Quote(const std::string& s) {
  std::string out = "'";
  // A single quote can't stand inside a single-quoted shell word, so it closes the word, adds an
  // escaped quote and reopens it: it's becomes 'it'\''s'.
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

std::string TempPath(const std::string& name) {
  // The process id keeps test programs running side by side apart; within one process the same
  // name gives the same path again.
  return (std::filesystem::temp_directory_path() / ("zombies_runner_" + std::to_string(getpid()) + "_" + name))
      .string();
}

Outcome RunRunner(const std::vector<std::string>& args) {
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  const std::string program = (self.parent_path() / "app" / "zombies-headless").string();
  static int serial = 0;
  const std::string outPath = TempPath("out" + std::to_string(++serial));
  // Uses the number the line above has just raised, so both files of a run share it.
  const std::string errPath = TempPath("err" + std::to_string(serial));
  std::string cmd = Quote(program);
  // Appended piece by piece: GCC 12 at -O3 reports a false overlap for " " + string.
  for (const std::string& a : args) {
    cmd += ' ';
    cmd += Quote(a);
  }
  cmd += " >" + Quote(outPath) + " 2>" + Quote(errPath);
  Outcome o;
  const int raw = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code, so it has to be unpacked; -1 marks a
  // shell that did not exit normally.
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  o.out = ReadAll(outPath);
  o.err = ReadAll(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return o;
}

std::string Field(const std::string& json, const std::string& key) {
  // The opening quote in the tag keeps "points" from matching inside "totalPoints".
  const std::string tag = "\"" + key + "\":";
  const std::size_t at = json.find(tag);
  if (at == std::string::npos) return "";
  const std::size_t from = at + tag.size();
  std::size_t to = from;
  if (to < json.size() && json[to] == '"') {
    to = json.find('"', to + 1);
    return to == std::string::npos ? "" : json.substr(from, to + 1 - from);
  }
  while (to < json.size() && json[to] != ',' && json[to] != '}') ++to;
  return json.substr(from, to - from);
}

const std::vector<std::string>& ResultKeys() {
  static const std::vector<std::string> keys = {
      "scene",      "map",       "difficulty",     "seed",   "simSeconds",  "wallSeconds", "round",        "kills",
      "headshots",  "knifeKills",     "grenadesThrown", "points", "totalPoints", "deaths", "revivals", "chance", "advert", "zombiesAlive",
      "liveObjects", "peakLiveObjects", "purchases", "weapon", "ammo", "box", "upgrade", "perk", "grenades",
      "door", "quest", "stateHash"};
  return keys;
}

std::vector<std::string> Keys(const std::string& json) {
  std::vector<std::string> keys;
  std::size_t i = 0;
  while ((i = json.find('"', i)) != std::string::npos) {
    const std::size_t end = json.find('"', i + 1);
    if (end == std::string::npos) break;
    // A quoted string counts as a name only between '{' or ',' and ':', which leaves out string
    // values.
    if (end + 1 < json.size() && json[end + 1] == ':' && (json[i - 1] == '{' || json[i - 1] == ','))
      keys.push_back(json.substr(i + 1, end - i - 1));
    i = end + 1;
  }
  return keys;
}

std::string WithoutWallTime(const std::string& json) {
  const std::string tag = "\"wallSeconds\":";
  const std::size_t at = json.find(tag);
  if (at == std::string::npos) return json;
  std::size_t end = json.find_first_of(",}", at + tag.size());
  // Takes the comma after the field too: {"a":1,"wallSeconds":0.5,"b":2} becomes {"a":1,"b":2}.
  return json.substr(0, at) + json.substr(end + (json[end] == ',' ? 1 : 0));
}

}  // namespace runner_test

/*
 * Turns the player's settings into text and back, and moves that text to and from disk. Load
 * checks the file from outside in (presence, kind, size, then content) and hands the text to the
 * parser, which accepts all of it or none; each failure leaves the defaults in place and a result
 * word behind. Save writes a temporary file and renames it over the real one, so the old file
 * stays until the new one is complete.
 */
#include "platform/app/PlayerSettings.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/DecimalText.h"
#include "platform/core/Engine.h"
#include "platform/core/TextLines.h"

namespace platform {

namespace {

// The web build's C++ library has no floating-point to_chars.
std::string Num(float v) { return ShortestDecimal(v); }

// A number within [lo, hi], written as a plain decimal (the one reader of the game's texts).
bool ReadNumber(const std::string& s, float lo, float hi, float& out) {
  double d = 0.0;
  // The range is tested on the double, before narrowing: 1.00000001 is refused for a limit of 1,
  // though as a float it would round to exactly 1.
  if (!ParseDecimal(s, d) || d < lo || d > hi) return false;
  out = static_cast<float>(d);
  return true;
}

// Letters, digits and underscores only: a space would split the name into two words when read
// back, and a '#' would start a comment. The cast matters because isalnum is undefined for
// negative char values.
bool GoodName(const std::string& s) {
  if (s.empty() || s.size() > StoredSettings::kMaxName) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

}  // namespace

// Values are written as they stand, unchecked, so names and ranges must already be ones Parse
// accepts or the next load refuses the whole file. The version line comes before any value because
// Parse insists on that.
std::string StoredSettings::ToText() const {
  std::string out = "# zombies settings: volumes, key bindings, touch layout\nversion " + std::to_string(kVersion) + "\n";
  out += "volume master " + Num(masterVolume) + "\n";
  out += "volume music " + Num(musicVolume) + "\n";
  out += "volume effects " + Num(effectsVolume) + "\n";
  for (const Binding& b : bindings) out += "bind " + b.action + " " + std::string(KeyName(b.key)) + "\n";
  for (const Place& p : layout)
    out += "control " + p.control + " " + Num(p.x) + " " + Num(p.y) + " " + Num(p.scale) + " " + Num(p.opacity) + "\n";
  return out;
}

ParsedSettings StoredSettings::Parse(std::string_view text) {
  using Verdict = ParsedSettings::Verdict;
  ParsedSettings out;
  // Resets the values as well, so lines read before the bad one never reach the caller.
  auto fail = [&](Verdict v, std::string why) {
    out.verdict = v;
    out.why = std::move(why);
    out.values = StoredSettings();
    return out;
  };
  if (text.size() > kMaxBytes) return fail(Verdict::Corrupt, "larger than " + std::to_string(kMaxBytes) + " bytes");
  if (text.find('\0') != std::string_view::npos) return fail(Verdict::Corrupt, "not a text file");
  std::istringstream in{std::string(WithoutByteOrderMark(text))};
  std::string line;
  int lineNo = 0;
  bool versioned = false, master = false, music = false, effects = false;
  while (std::getline(in, line)) {
    ++lineNo;
    DropCarriageReturn(line);
    const std::string at = "line " + std::to_string(lineNo) + ": ";
    // Cuts a comment from anywhere in the line; a line left without words is skipped but still
    // counted, so error messages match the file.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    if (!versioned) {
      // The whole word must be a number, so "1x" is refused. One too large for a long leaves v at
      // 0 and is reported as corrupt, not newer.
      long v = 0;
      if (w.size() != 2 || w[0] != "version" ||
          std::from_chars(w[1].data(), w[1].data() + w[1].size(), v).ptr != w[1].data() + w[1].size() || v < 1)
        return fail(Verdict::Corrupt, at + "expected 'version N' first");
      if (v > kVersion)
        return fail(Verdict::Newer, "version " + w[1] + " is newer than this game's " + std::to_string(kVersion));
      versioned = true;
      continue;
    }
    if (w[0] == "volume") {
      float v = 0;
      if (w.size() != 3 || !ReadNumber(w[2], 0.0f, 1.0f, v))
        return fail(Verdict::Corrupt, at + "expected 'volume master|music|effects V' with V from 0 to 1");
      // The flags only catch repeats; a volume the file leaves out keeps its default of 1.
      bool* seen = w[1] == "master" ? &master : w[1] == "music" ? &music : w[1] == "effects" ? &effects : nullptr;
      if (!seen) return fail(Verdict::Corrupt, at + "unknown volume '" + w[1] + "'");
      if (*seen) return fail(Verdict::Corrupt, at + "the " + w[1] + " volume again");
      *seen = true;
      (w[1] == "master" ? out.values.masterVolume : w[1] == "music" ? out.values.musicVolume : out.values.effectsVolume) = v;
    } else if (w[0] == "bind") {
      if (w.size() != 3 || !GoodName(w[1])) return fail(Verdict::Corrupt, at + "expected 'bind ACTION KEY'");
      const KeyCode k = KeyFromName(w[2]);
      if (k == KeyCode::None || IsPadKey(k)) return fail(Verdict::Corrupt, at + "unknown key '" + w[2] + "'");
      // Only the action has to be unique; two actions may share one key.
      for (const Binding& b : out.values.bindings)
        if (b.action == w[1]) return fail(Verdict::Corrupt, at + "action '" + w[1] + "' bound twice");
      out.values.bindings.push_back({w[1], k});
    } else if (w[0] == "control") {
      Place p;
      if (w.size() != 6 || !GoodName(w[1])) return fail(Verdict::Corrupt, at + "expected 'control NAME X Y SCALE OPACITY'");
      p.control = w[1];
      if (!ReadNumber(w[2], -kMaxOffset, kMaxOffset, p.x) || !ReadNumber(w[3], -kMaxOffset, kMaxOffset, p.y) ||
          !ReadNumber(w[4], kMinScale, kMaxScale, p.scale) || !ReadNumber(w[5], kMinOpacity, kMaxOpacity, p.opacity))
        return fail(Verdict::Corrupt, at + "a number of control '" + w[1] + "' is out of range");
      for (const Place& q : out.values.layout)
        if (q.control == p.control) return fail(Verdict::Corrupt, at + "control '" + p.control + "' placed twice");
      out.values.layout.push_back(p);
    } else {
      return fail(Verdict::Corrupt, at + "unknown setting '" + w[0] + "'");
    }
  }
  // Reached by text that is empty or holds nothing but comments.
  if (!versioned) return fail(Verdict::Corrupt, "no version line");
  return out;
}

PlayerSettings::PlayerSettings(Engine& engine) : engine_(engine) {}

// Null, empty and relative values all fall through to the next choice. With only home set to
// "/home/u" the result is "/home/u/.config/zombies/settings.txt".
std::string PlayerSettings::DesktopPath(const char* xdgConfigHome, const char* home) {
  // The XDG rule: a relative XDG_CONFIG_HOME is to be ignored.
  if (xdgConfigHome && xdgConfigHome[0] == '/') return std::string(xdgConfigHome) + "/zombies/settings.txt";
  if (home && home[0] == '/') return std::string(home) + "/.config/zombies/settings.txt";
  return {};
}

void PlayerSettings::Load() {
  // Raised before any early return, so a load that ends in the defaults counts as a fresh one too.
  ++generation_;
  values = StoredSettings();
  if (path.empty()) {
    loadResult_ = "none";
    return;
  }
  auto warn = [&](const char* result, const std::string& why) {
    loadResult_ = result;
    engine_.log.Warning("settings file " + path + ": " + why + "; using the default settings");
  };
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return warn("missing", "not there yet");
  // Turns away directories and pipes; opening a pipe could block the start of the game.
  if (!std::filesystem::is_regular_file(status)) return warn("unreadable", "not a regular file");
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return warn("unreadable", "cannot be read (" + ec.message() + ")");
  // Checked before reading, so a huge file is never pulled into memory.
  if (size > StoredSettings::kMaxBytes)
    return warn("corrupt", "larger than " + std::to_string(StoredSettings::kMaxBytes) + " bytes");
  std::ifstream in(path, std::ios::binary);
  std::stringstream buf;
  if (in) buf << in.rdbuf();
  // An empty file passes here, because the failed copy marks buf and not in; Parse then reports
  // the missing version line.
  if (!in || in.bad()) return warn("unreadable", "cannot be read");
  ParsedSettings parsed = StoredSettings::Parse(buf.str());
  if (parsed.verdict == ParsedSettings::Verdict::Newer) return warn("newer", parsed.why);
  if (parsed.verdict == ParsedSettings::Verdict::Corrupt) return warn("corrupt", parsed.why);
  values = std::move(parsed.values);
  loadResult_ = "loaded";
}

bool PlayerSettings::Save() {
  // Having no file counts as success, so callers need no special case for headless runs.
  if (path.empty()) return true;
  const std::filesystem::path file(path);
  // Kept in the same directory as the target so that the rename stays within one file system.
  const std::filesystem::path temp = file.string() + ".tmp";
  std::error_code ec;
  // An error here is not tested; a directory that could not be made shows up when the temporary
  // file fails to open.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  auto fail = [&](const std::string& why) {
    engine_.log.Error("settings file " + path + " not written: " + why);
    std::filesystem::remove(temp, ec);
    return false;
  };
  {
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return fail("cannot create " + temp.string());
    const std::string text = values.ToText();
    const bool wrote = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
    // fclose stands first in the test so the file is closed even after a failed write, and its own
    // result counts because buffered data may only fail at that point.
    if (std::fclose(f) != 0 || !wrote) return fail("cannot write " + temp.string());
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) return fail("cannot rename " + temp.string() + " (" + ec.message() + ")");
  // Counted and announced only once the rename has succeeded.
  ++writes_;
  if (afterWrite) afterWrite();
  return true;
}

}  // namespace platform

/*
 * Writes a run to a text file and reads it back strictly enough that a cut or edited file is
 * turned down. RecordingWriter is opened before the run and then ends in Finish, which fills the
 * file, or Abandon, which removes it. ReadRecording goes over the text twice: a line scan picks
 * out the settings and the end line, then InputScript parses the whole text with the end line's
 * frame count as its limit. Only after that can the frame deltas and views be checked against that
 * count.
 */
#include "app/runner/RecordingFile.h"

#include <charconv>
#include <filesystem>
#include <sstream>

#include "app/common/CheckedNumber.h"
#include "app/runner/GameState.h"
#include "platform/core/TextLines.h"

namespace runner {

namespace {

// The first line keeps the run's settings, the last how it ended.
constexpr std::string_view kSettingsTag = "# runner:";
constexpr std::string_view kEndTag = "# end:";

// Runs of whitespace count as one separator, and blank text gives an empty vector; ReadRecording
// uses that to recognise blank lines after the end line.
std::vector<std::string> Words(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// Takes exactly 16 hex digits, which fill 64 bits without overflowing: "00000000000000ff" gives
// 255. The pointer test refuses text where from_chars stopped early at a character that is no hex
// digit.
bool ParseHash(const std::string& s, std::uint64_t& out) {
  if (s.size() != 16) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out, 16);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

bool RecordingWriter::Open(const std::string& path, std::string& error) {
  path_ = path;
  std::error_code ec;
  // The error_code overload does not throw: a path that does not exist yet counts as no directory
  // and goes on to be created.
  if (std::filesystem::is_directory(path, ec)) {
    error = "cannot write record file '" + path + "': it is a directory";
    return false;
  }
  file_.open(path, std::ios::binary | std::ios::trunc);
  if (!file_) {
    error = "cannot write record file '" + path + "'";
    return false;
  }
  return true;
}

bool RecordingWriter::Finish(const std::vector<std::string>& settings, const platform::InputScript& input,
                             const RecordingEnd& end, std::string& error) {
  file_ << kSettingsTag;
  for (const std::string& a : settings) file_ << ' ' << a;
  file_ << '\n' << input.ToText();
  file_ << kEndTag << " frames " << end.frames << " stateHash " << HashText(end.stateHash) << '\n';
  // Closing flushes what is still buffered and sets the stream's fail state if that does not work,
  // so the one test below covers every write above.
  file_.close();
  if (!file_) {
    error = "writing record file '" + path_ + "' failed";
    // Half a recording would read as truncated at best: none is left (a device is left alone).
    std::error_code ec;
    if (std::filesystem::is_regular_file(path_, ec)) std::filesystem::remove(path_, ec);
    return false;
  }
  return true;
}

void RecordingWriter::Abandon() {
  // After a successful Finish the file is closed, so a late call returns here and does not delete
  // the finished recording.
  if (!file_.is_open()) return;
  file_.close();
  std::error_code ec;
  if (std::filesystem::is_regular_file(path_, ec)) std::filesystem::remove(path_, ec);
}

std::optional<Recording> ReadRecording(const std::string& path, std::string& error) {
  const std::string name = "replay file '" + path + "'";
  std::string why;
  std::optional<std::string> read = platform::InputScript::ReadFileBounded(path, "replay file", &why);
  if (!read) {
    error = why;
    return std::nullopt;
  }
  // A byte order mark would stand before the settings tag and keep the first line from matching
  // it.
  const std::string_view text = platform::WithoutByteOrderMark(*read);

  Recording r;
  bool header = false;
  std::optional<RecordingEnd> end;
  long lineNo = 0;
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    ++lineNo;
    platform::DropCarriageReturn(line);
    const std::string_view view(line);
    if (!header && view.substr(0, kSettingsTag.size()) == kSettingsTag) {
      r.settings = Words(view.substr(kSettingsTag.size()));
      header = true;
      continue;
    }
    if (end) {
      // Anything but blank lines after the end line means the file was put together by hand.
      if (!Words(line).empty()) {
        error = name + ", line " + std::to_string(lineNo) + ": nothing may follow the '# end:' line";
        return std::nullopt;
      }
      continue;
    }
    if (view.substr(0, kEndTag.size()) == kEndTag) {
      const std::vector<std::string> w = Words(view.substr(kEndTag.size()));
      RecordingEnd e;
      // With a wrong word count an empty string is parsed instead of w[1], which might not exist;
      // the size test that comes first below guards the other words in the same way.
      const auto frames = app::ParseWhole(w.size() == 4 ? w[1] : "", 1, platform::InputScript::kMaxFrame);
      if (w.size() != 4 || w[0] != "frames" || !frames || w[2] != "stateHash" || !ParseHash(w[3], e.stateHash)) {
        error = name + ", line " + std::to_string(lineNo) + ": expected '# end: frames N stateHash HEX16'";
        return std::nullopt;
      }
      e.frames = static_cast<long>(*frames);
      // From here on the loop accepts only blank lines.
      end = e;
    }
  }
  if (!header) {
    error = name + " has no '" + std::string(kSettingsTag) + "' line (not a runner recording)";
    return std::nullopt;
  }
  if (!end) {
    error = name + " is truncated: it has no '" + std::string(kEndTag) + " frames N stateHash H' line";
    return std::nullopt;
  }
  r.end = *end;
  std::optional<platform::InputScript> script = platform::InputScript::Parse(text, &why, r.end.frames, true);
  if (!script) {
    error = name + ", " + why;
    return std::nullopt;
  }
  // Every frame of the run keeps its delta, once and in order; a gap is a cut or an edit.
  const auto& deltas = script->FrameDeltas();
  // Entry i must belong to frame i + 1. With frames 1, 2, 4 the entry at i = 2 should be frame 3
  // but is 4, and the error names both; a repeated frame fails the same way.
  for (std::size_t i = 0; i < deltas.size(); ++i)
    if (deltas[i].frame != static_cast<long>(i) + 1) {
      error = name + " is truncated or edited: frame " + std::to_string(i + 1) + " has no delta where frame " +
              std::to_string(deltas[i].frame) + "'s stands";
      return std::nullopt;
    }
  // The loop proves only that the deltas run from 1 without a gap. A missing tail shows here: 100
  // deltas against an end line of 120 frames.
  if (static_cast<long>(deltas.size()) != r.end.frames) {
    error = name + " is truncated or edited: it keeps deltas for " + std::to_string(deltas.size()) +
            " frames, its end line says " + std::to_string(r.end.frames);
    return std::nullopt;
  }
  const auto& views = script->Views();
  // Views need not cover every frame, and several may share one; only a step back to an earlier
  // frame is refused.
  for (std::size_t i = 1; i < views.size(); ++i)
    if (views[i].frame < views[i - 1].frame) {
      error = name + " is edited: the view of frame " + std::to_string(views[i].frame) + " comes after frame " +
              std::to_string(views[i - 1].frame) + "'s";
      return std::nullopt;
    }
  r.script = std::move(*script);
  return r;
}

}  // namespace runner

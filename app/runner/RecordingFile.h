#pragma once
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputScript.h"

namespace runner {

/// How a recorded run ended: its last line keeps the frames it ran and the state hash it reached.
struct RecordingEnd {
  long frames = 0;
  std::uint64_t stateHash = 0;
};

/// A recording read back: the header's settings, the input with every frame's delta, the end.
struct Recording {
  std::vector<std::string> settings;
  platform::InputScript script;
  RecordingEnd end;
};

/// Writes a recording: opened at the start of a run (so an unwritable place fails before anything
/// is played), filled at its end. The headless runner and the desktop game share it, so a desktop
/// session replays headless.
class RecordingWriter {
 public:
  /// Creates or empties the file; false (and error set) when it cannot be written.
  bool Open(const std::string& path, std::string& error);
  bool IsOpen() const { return file_.is_open(); }
  /// Writes the settings line, the input and the end line, then closes the file.
  bool Finish(const std::vector<std::string>& settings, const platform::InputScript& input, const RecordingEnd& end,
              std::string& error);
  /// Closes the file and removes it (a run that ended before it began leaves no empty recording).
  void Abandon();

 private:
  std::string path_;
  std::ofstream file_;
};

/// Reads a recording. Refuses, naming what is wrong: an unreadable file or a directory, no settings
/// line (not a recording), no end line (truncated), a bad input line (with its number, a frame
/// past the end included), or frame deltas that do not cover every frame once, in order.
std::optional<Recording> ReadRecording(const std::string& path, std::string& error);

}  // namespace runner

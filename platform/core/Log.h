#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Severity of a developer log line.
enum class LogLevel { Info, Warning, Error };

/// One developer log line.
struct LogLine {
  LogLevel level;
  std::string text;
};

/// The developer log: information, warning and error lines of plain text.
class Log {
 public:
  /// Lines at or above this level are echoed to the sink (standard error unless replaced).
  LogLevel echoLevel = LogLevel::Info;
  /// Replaces the echo target; by default lines go to standard error.
  std::function<void(const LogLine&)> sink;

  /// Records an information line.
  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  /// Records a warning line.
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  /// Records an error line.
  void Error(std::string_view text) { Write(LogLevel::Error, text); }
  /// Records a line of any level.
  void Write(LogLevel level, std::string_view text);

  /// Starts keeping every line in memory (tests read them); off by default so long runs stay bounded.
  void StartCapture() { capturing_ = true; }
  /// Stops keeping lines and forgets those kept.
  void StopCapture() {
    capturing_ = false;
    captured_.clear();
  }
  /// Lines kept since capture started.
  const std::vector<LogLine>& Captured() const { return captured_; }
  /// Forgets the kept lines; capture continues.
  void ClearCaptured() { captured_.clear(); }
  /// Number of kept lines of a level whose text contains the fragment (empty fragment counts all).
  std::size_t Count(LogLevel level, std::string_view fragment = {}) const;
  /// Whether a kept line of that level contains the fragment.
  bool Contains(LogLevel level, std::string_view fragment) const { return Count(level, fragment) > 0; }
  /// Lines of each level written so far, kept or not.
  std::size_t Total(LogLevel level) const { return totals_[static_cast<int>(level)]; }

 private:
  bool capturing_ = false;
  std::vector<LogLine> captured_;
  std::size_t totals_[3] = {0, 0, 0};
};

}  // namespace platform

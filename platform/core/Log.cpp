/*
 * Written lines are counted by level, echoed from echoLevel up and kept during capture; these
 * steps are independent, so an unechoed line still reaches the totals.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace platform {

void Log::Write(LogLevel level, std::string_view text) {
  ++totals_[static_cast<int>(level)];
  LogLine line{level, std::string(text)};
  if (level >= echoLevel) {
    if (sink) {
      sink(line);
    } else {
      static const char* const kPrefix[] = {"info", "warning", "error"};
      std::fprintf(stderr, "[%s] %s\n", kPrefix[static_cast<int>(level)], line.text.c_str());
    }
  }
  // The move comes last because the echo above still reads the line.
  if (capturing_) captured_.push_back(std::move(line));
}

std::size_t Log::Count(LogLevel level, std::string_view fragment) const {
  std::size_t n = 0;
  for (const LogLine& l : captured_)
    if (l.level == level && l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace platform

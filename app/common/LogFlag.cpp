/*
 * Checks log level names and sets a log's echo level from one.
 */
#include "app/common/LogFlag.h"

namespace app {

bool IsLogLevelName(const std::string& name) {
  return name == "info" || name == "warning" || name == "error" || name == "none";
}

void ApplyLogLevel(platform::Log& log, const std::string& name) {
  if (name == "info") {
    log.echoLevel = platform::LogLevel::Info;
  } else if (name == "error") {
    log.echoLevel = platform::LogLevel::Error;
  } else {
    // Also reached for "none" and for an unknown name; "none" then gets an empty sink too.
    log.echoLevel = platform::LogLevel::Warning;
  }
  if (name == "none") log.sink = [](const platform::LogLine&) {};
}

}  // namespace app

#pragma once
#include <string>

#include "platform/core/Log.h"

namespace app {

/// Whether a --log value is one of "info", "warning", "error" or "none".
bool IsLogLevelName(const std::string& name);

/// Echoes developer log lines at the named level and above ("none": no line at all).
void ApplyLogLevel(platform::Log& log, const std::string& name);

}  // namespace app

#pragma once
#include <string>
#include <vector>

namespace app {

/// Writes RGBA pixels (top row first) as a PNG, checking the write to the end; false with error set
/// when the file cannot be written whole.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
              std::string& error);

}  // namespace app

/*
 * Probes whether a path can be written, and writes a whole byte string to one. The probe returns
 * its reason as text, the writer fills error. A probe's answer can go stale, so the writer checks
 * its own open, write and close.
 */
#include "app/common/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace app {

std::string OutputFileProblem(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (path.empty()) return "no file name";
  if (fs::is_directory(path, ec)) return "it is a directory";
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty() && !fs::is_directory(parent, ec)) return "the folder '" + parent.string() + "' does not exist";
  // Must be asked before fopen, which creates a missing file; asked later, the probe would leave
  // its empty file behind.
  const bool existed = fs::exists(path, ec);
  // Opening for append creates the file if need be and truncates nothing.
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) return std::strerror(errno);
  std::fclose(f);
  if (!existed) fs::remove(path, ec);
  return "";
}

bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  // The flush brings out errors still hidden in the stdio buffer.
  const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
  // Saved now because fclose may overwrite errno.
  const int writeErrno = errno;
  const bool closed = std::fclose(f) == 0;
  if (!wrote || !closed) {
    error = "writing '" + path + "' failed: " + std::strerror(wrote ? errno : writeErrno);
    // No half file is left behind (a device is left alone).
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    return false;
  }
  return true;
}

}  // namespace app

#pragma once
#include <string>

namespace app {

/// Why a file named on the command line cannot be written (an empty text when it can): a directory,
/// a missing folder, or a place this user may not create or write a file. Checked before anything
/// runs; a file that did not exist is not left behind by the check.
std::string OutputFileProblem(const std::string& path);

/// Writes bytes to a file, checking every write and the close (a full disk, /dev/full); false with
/// error set, naming the file, when any of them fails.
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace app

#pragma once
#include <string>
#include <vector>

namespace runner_test {

/// What a run of the headless runner printed and returned.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

/// Runs build/app/zombies-headless (beside this test program) with the arguments.
Outcome RunRunner(const std::vector<std::string>& args);

/// The raw text of a field in a flat JSON line ("" when absent); strings keep their quotes.
std::string Field(const std::string& json, const std::string& key);

/// The field names of a flat JSON line, in order.
std::vector<std::string> Keys(const std::string& json);

/// The runner's agreed result fields, in order.
const std::vector<std::string>& ResultKeys();

/// The JSON line with the wall-clock field taken out (the one figure two runs never share).
std::string WithoutWallTime(const std::string& json);

/// A fresh path in the temporary directory.
std::string TempPath(const std::string& name);

}  // namespace runner_test

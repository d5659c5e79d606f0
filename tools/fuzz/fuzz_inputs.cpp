// A libFuzzer target over every reader of outside input: input scripts, recordings, the settings
// file, plain decimals and the command lines of the runner and the desktop. The first byte picks
// the reader. Besides crashes and sanitizer reports it checks that whatever is accepted writes
// back to text that reads the same. Built and run by tools/fuzz/run (locally, not in CI).
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/desktop/DesktopOptions.h"
#include "app/runner/Options.h"
#include "app/runner/RecordingFile.h"
#include "platform/app/PlayerSettings.h"
#include "platform/core/DecimalText.h"
#include "platform/input/InputScript.h"

namespace {

const int quiet = ::open("/dev/null", O_WRONLY);

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

// Arguments: the text split at NUL bytes and line ends.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == '\0' || c == '\n') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

void Script(std::string_view text) {
  std::string error;
  const auto s = platform::InputScript::Parse(text, &error);
  Check(s || !error.empty(), "a refused script without a reason");
  if (!s) return;
  const std::string again = s->ToText();
  const auto t = platform::InputScript::Parse(again, &error, 0, true);
  Check(t && t->ToText() == again, "an accepted script does not read back as written");
}

void Settings(std::string_view text) {
  const platform::ParsedSettings p = platform::StoredSettings::Parse(text);
  if (p.verdict != platform::ParsedSettings::Verdict::Ok) return;
  const platform::ParsedSettings q = platform::StoredSettings::Parse(p.values.ToText());
  Check(q.verdict == platform::ParsedSettings::Verdict::Ok && q.values == p.values,
        "accepted settings do not read back as written");
}

void Decimal(std::string_view text) {
  double v = 0.0;
  if (!platform::ParseDecimal(text, v)) return;
  Check(std::isfinite(v), "a decimal read as a non-finite number");
  double w = 0.0;
  Check(platform::ParseDecimal(platform::ShortestDecimal(v), w) && w == v, "a decimal does not read back");
}

void RunnerArguments(std::string_view text) {
  const runner::ParsedArguments p = runner::ParseArguments(Words(text));
  Check(p.options || p.help || p.designHelp || !p.error.empty(), "refused arguments without a reason");
  if (!p.options) return;
  const std::vector<std::string> settings = runner::SettingsArguments(*p.options);
  Check(runner::CheckSettingsArguments(settings).empty() || p.options->scene.empty(),
        "the settings of a run are not a recording's settings");
}

void DesktopArguments(std::string_view text) {
  std::vector<std::string> words = Words(text);
  words.insert(words.begin(), "zombies");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  app::DesktopOptions o;
  // Its refusals print the usage: kept out of the fuzzer's own report.
  const int saved = ::dup(2);
  std::fflush(stderr);
  ::dup2(quiet, 2);
  app::ParseDesktopOptions(static_cast<int>(argv.size()), argv.data(), o);
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
}

void Recording(std::string_view text) {
  static const std::string path = "/tmp/zombies-fuzz-" + std::to_string(::getpid()) + ".rec";
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  std::string error;
  const auto r = runner::ReadRecording(path, error);
  Check(r || !error.empty(), "a refused recording without a reason");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 6) {
    case 0: Script(text); break;
    case 1: Settings(text); break;
    case 2: Decimal(text); break;
    case 3: RunnerArguments(text); break;
    case 4: DesktopArguments(text); break;
    case 5: Recording(text); break;
  }
  return 0;
}

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/Options.h"
#include "app/runner/RecordingFile.h"
#include "app/runner/Runner.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "tests/runner/RunnerSupport.h"

namespace {

// Tokens that broke or nearly broke the readers: non-finite and overflowing numbers, signs, huge
// frames, stray markers.
const char* const kTokens[] = {"nan",  "-nan", "inf", "-inf", "1e309", "-1e309", "1e39", "-1", "0", "1",
                               "99999999999999999999", "9223372036854775807", "4294967297", "1e6", "0x1p4",
                               "@", "@nan", "@-1", "#", "frame", "view", "touch", "key", "mouse", "wheel",
                               "down", "up", "locked", "", "# end: frames", "stateHash", "\t", "\x01", "é",
                               "3600", "0x1p3", "-0", "1e-320", "+5", "0.25", "# zombies input, version 2"};

// Frame deltas an editor might try: past the clock's longest frame, hex, signed zero, subnormal,
// and ones a recorder could have written.
const char* const kDeltas[] = {"3600", "0x1p3", "-0", "1e-320", "0", "0.25", "1e-06", "0.05", "0.016666668"};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// One random edit: a token replaced, a byte changed, a span cut, a line doubled, moved or dropped,
// or the file cut short.
std::string Mutate(const std::string& text, std::mt19937& rng) {
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  std::string t = text;
  if (t.empty()) return kTokens[pick(std::size(kTokens))];
  switch (pick(9)) {
    case 7: {  // a clock edit: one frame's delta changed
      std::vector<std::string> lines = Lines(t);
      const std::size_t i = pick(lines.size());
      if (lines[i].rfind("frame ", 0) == 0)
        lines[i] = lines[i].substr(0, lines[i].rfind(' ') + 1) + kDeltas[pick(std::size(kDeltas))];
      t = Join(lines);
      break;
    }
    case 8: {  // a flood of fingers down at one frame
      std::vector<std::string> lines = Lines(t);
      const std::size_t at = pick(lines.size());
      const std::size_t fingers = 1 + pick(24);
      std::vector<std::string> flood;
      for (std::size_t f = 0; f < fingers; ++f) flood.push_back("touch 3 down " + std::to_string(500 + f) + " 40 40");
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), flood.begin(), flood.end());
      t = Join(lines);
      break;
    }
    case 0: {  // a word becomes a troublesome token
      std::size_t at = pick(t.size());
      while (at > 0 && t[at - 1] != ' ' && t[at - 1] != '\n') --at;
      std::size_t end = t.find_first_of(" \n", at);
      if (end == std::string::npos) end = t.size();
      t.replace(at, end - at, kTokens[pick(std::size(kTokens))]);
      break;
    }
    case 1: t[pick(t.size())] = static_cast<char>(pick(256)); break;
    case 2: {
      const std::size_t at = pick(t.size());
      t.erase(at, 1 + pick(40));
      break;
    }
    case 3: {
      std::vector<std::string> lines = Lines(t);
      const std::size_t i = pick(lines.size());
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(pick(lines.size())), lines[i]);
      t = Join(lines);
      break;
    }
    case 4: {
      std::vector<std::string> lines = Lines(t);
      std::swap(lines[pick(lines.size())], lines[pick(lines.size())]);
      t = Join(lines);
      break;
    }
    case 5: {
      std::vector<std::string> lines = Lines(t);
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(pick(lines.size())));
      t = Join(lines);
      break;
    }
    default: t.resize(pick(t.size())); break;
  }
  return t;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

// Random edits of a real recording (seeded, so a failure repeats; ZOMBIES_FUZZ_SEED picks another
// sequence): each either reads, or is refused with an error naming the file or the line, and
// never crashes or hangs the readers. Scripts that read are played through the input for a while;
// recordings that read are replayed by the runner and must end as recorded or report the mismatch.
TEST(ReplayFuzz, MutatedRecordingsReadOrFailClearly) {
  const std::string original = runner_test::TempPath("fuzz_original.rec");
  const std::string mutant = runner_test::TempPath("fuzz_mutant.rec");
  std::string recordedSeconds;
  {
    runner::Options o;
    o.scene = "RunnerArena";
    o.seconds = 2.0;
    o.bot = true;
    o.recordPath = original;
    o.progress = false;
    o.log = "none";
    std::ostringstream out, err;
    ASSERT_EQ(runner::Run(o, out, err), 0) << err.str();
    recordedSeconds = runner_test::Field(out.str(), "simSeconds");
  }
  const std::string text = ReadAll(original);
  ASSERT_GT(Lines(text).size(), 100u);

  const char* seedText = std::getenv("ZOMBIES_FUZZ_SEED");
  const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 20261224u;
  std::mt19937 rng(seed);
  constexpr int kIterations = 3000;
  constexpr int kReplays = 12;
  constexpr double kWallLimit = 120.0;  // a bound on a slow machine, never expected to bite
  const auto start = std::chrono::steady_clock::now();
  int parsed = 0, read = 0, replayed = 0, iterations = 0;
  for (; iterations < kIterations; ++iterations) {
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > kWallLimit) break;
    std::string m = text;
    const int edits = 1 + static_cast<int>(rng() % 3);
    for (int e = 0; e < edits; ++e) m = Mutate(m, rng);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", iteration " + std::to_string(iterations));

    std::string error;
    std::optional<platform::InputScript> script = platform::InputScript::Parse(m, &error);
    if (!script) {
      ASSERT_EQ(error.rfind("line ", 0), 0u) << error;
      const long line = std::strtol(error.c_str() + 5, nullptr, 10);
      EXPECT_GE(line, 1) << error;
      EXPECT_LE(line, static_cast<long>(Lines(m).size()) + 1) << error;
    } else {
      ++parsed;
      // What a script may hold, the input takes: a short play of it (the desktop's --input).
      platform::Engine engine;
      engine.log.sink = [](const platform::LogLine&) {};
      engine.Service<platform::Input>().Play(*script);
      for (int f = 0; f < 20; ++f) engine.Frame(script->DeltaOf(f + 1).value_or(1.0 / 60.0));
    }

    std::ofstream(mutant, std::ios::binary | std::ios::trunc) << m;
    std::optional<runner::Recording> recording = runner::ReadRecording(mutant, error);
    if (!recording) {
      EXPECT_EQ(error.rfind("replay file '" + mutant + "'", 0), 0u) << error;
      EXPECT_EQ(error.find("error: "), std::string::npos) << error;
      continue;
    }
    ++read;
    if (replayed >= kReplays) continue;
    ++replayed;
    std::vector<std::string> args = recording->settings;
    args.insert(args.end(), {"--replay", mutant, "--quiet", "--log", "none"});
    runner::ParsedArguments a = runner::ParseArguments(args);
    if (!a.options) {
      EXPECT_FALSE(a.error.empty());
      continue;
    }
    std::ostringstream out, err;
    const int status = runner::Run(*a.options, out, err);
    EXPECT_TRUE(status == 0 || status == 1 || status == 2) << status;
    if (status != 0) {
      EXPECT_EQ(err.str().rfind("error: ", 0), 0u) << err.str();
    }
    if (status != 2) {
      EXPECT_EQ(runner_test::Keys(out.str()), runner_test::ResultKeys()) << out.str();
    }
    // "Exactly as recorded" means the same game time too.
    if (status == 0) {
      EXPECT_EQ(runner_test::Field(out.str(), "simSeconds"), recordedSeconds) << out.str();
    }
  }
  // Files that are no files: devices never end, a pipe without a writer never answers.
  const std::string fifo = runner_test::TempPath("fuzz_fifo.rec");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& special : {std::string("/dev/zero"), std::string("/dev/urandom"), std::string("/dev/null"), fifo}) {
    std::string error;
    EXPECT_FALSE(runner::ReadRecording(special, error)) << special;
    EXPECT_EQ(error, "cannot read replay file '" + special + "': it is not a regular file (a device or a pipe)");
  }
  std::filesystem::remove(fifo);
  std::filesystem::remove(original);
  std::filesystem::remove(mutant);
  // The edits must reach past the first refusal, or the test checks little.
  EXPECT_GT(parsed, 50) << "of " << iterations;
  EXPECT_GT(read, 5) << "of " << iterations;
  std::printf("fuzz seed %u: %d edited recordings, %d read as scripts, %d as recordings, %d replayed\n", seed,
              iterations, parsed, read, replayed);
}

/*
 * Checks how the desktop game answers its command line. Most cases start the real program through
 * a shell, with its two output streams sent to temporary files, and judge it by exit status and
 * text: 2 with an error on stderr for a refusal, 0 with the usage on stdout for help. The
 * browser's rules cannot be reached that way in a native build, so that test calls the parser
 * directly with its browser switch on.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop/DesktopOptions.h"

namespace {

// A status of -1 means there was no normal exit to read a code from, so it can match neither the 0
// nor the 2 that the tests expect.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// The process id keeps test programs running side by side off each other's files. Within one
// process the same name gives the same path, so a file can be made, passed and removed by calling
// this again.
std::string Temp(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("zombies_desktop_" + std::to_string(getpid()) + "_" + name)).string();
}

// A file that cannot be opened reads as empty text, which then fails the caller's text checks.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs the desktop game beside this test program. No display is needed: every case here must be
// refused (or answered) before a window opens.
Outcome RunGame(const std::vector<std::string>& args) {
  // The link leads to this test's own binary, so the game is found beside it whatever the working
  // directory is.
  const auto dir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  // Appended piece by piece: GCC 12 at -O3 reports a false overlap for "'" + string.
  std::string cmd = "'";
  cmd += (dir / "zombies").string();
  cmd += '\'';
  // The single quotes keep an empty value, as in --effects '', as an argument of its own and stop
  // the shell from reading anything inside it. An argument must therefore hold no single quote
  // itself.
  for (const std::string& a : args) cmd += " '" + a + "'";
  cmd += " >'" + Temp("out") + "' 2>'" + Temp("err") + "'";
  const int raw = std::system(cmd.c_str());
  Outcome o;
  // std::system returns a wait status, not the exit code: on Linux an exit with 2 comes back as
  // 512, and the macro turns it into 2 again.
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  o.out = ReadAll(Temp("out"));
  o.err = ReadAll(Temp("err"));
  std::filesystem::remove(Temp("out"));
  std::filesystem::remove(Temp("err"));
  return o;
}

}  // namespace

TEST(DesktopArguments, BadValuesAreRefusedBeforeAnyWindow) {
  // The text in says may be any part of the error output, so one row can pin a whole message and
  // others just its start.
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const std::string dir = std::filesystem::temp_directory_path().string();
  // 4294967297 is 2^32 + 1: cut to 32 bits it would become 1, a value in range, so these rows
  // prove that the number is checked before it is narrowed.
  const Case cases[] = {
      {{"--frames", "abc"}, "--frames must be a whole number from 1 to 1000000000, not 'abc'"},
      {{"--frames", "-1"}, "--frames must be a whole number"},
      {{"--frames", "0"}, "--frames must be a whole number"},
      {{"--frames", "4294967297"}, "--frames must be a whole number"},
      {{"--frames"}, "--frames needs a value"},
      {{"--width", "4294967297"}, "--width must be a whole number from 1 to 16384"},
      {{"--height", "12px"}, "--height must be a whole number"},
      {{"--quality", "7"}, "--quality 7 is not a level (levels: 0 Normal 1 Low)"},
      {{"--quality", "-1"}, "--quality must be a whole number"},
      {{"--render-scale", "abc"}, "--render-scale must be a number from 0.25 to 2, not 'abc'"},
      {{"--render-scale", "nan"}, "--render-scale must be a number"},
      {{"--render-scale", "5"}, "--render-scale must be a number"},
      {{"--place", "1,2,3"}, "--place must be four numbers X,Y,Z,YAW"},
      {{"--place", "1,2,3,nan"}, "--place must be four numbers"},
      {{"--place", "1,2,3,4,5"}, "--place must be four numbers"},
      {{"--log", "loud"}, "--log must be info, warning, error or none"},
      {{"--bogus"}, "unknown argument '--bogus'"},
      {{"--scene", "Nowhere"}, "unknown scene 'Nowhere' (known: Menu UFPS_SkyCity"},
      {{"--record", "/nonexistent/dir/run.rec"}, "cannot write record file '/nonexistent/dir/run.rec'"},
      {{"--record", dir}, "it is a directory"},
      {{"--input", dir}, "is a directory"},
      {{"--input", "/nonexistent/script.txt"}, "cannot read"},
      // Devices and pipes are no scripts: they never end, or block without a writer.
      {{"--input", "/dev/zero"}, "it is not a regular file"},
      {{"--input", Temp("fifo")}, "it is not a regular file"},
      // A flag is never a flag's value; numbers are plain decimals; lists are checked whole.
      {{"--record", "--stats"}, "--record needs a value, not the flag '--stats'"},
      {{"--render-scale", "0x1"}, "--render-scale must be a number"},
      {{"--render-scale", "+1"}, "--render-scale must be a number"},
      {{"--frames", "0x10"}, "--frames must be a whole number"},
      {{"--frames", "+5"}, "--frames must be a whole number"},
      {{"--place", "1,2,3,4,"}, "--place must be four numbers X,Y,Z,YAW, not '1,2,3,4,'"},
      {{"--place", "1,,3,4"}, "--place must be four numbers"},
      {{"--place", "0x1,2,3,4"}, "--place must be four numbers"},
      {{"--effects", ""}, "--effects needs all, none or a list of aa, bloom, blur and reflections"},
      {{"--effects", "aa,"}, "--effects: unknown effect '' in 'aa,'"},
      {{"--effects", ",bloom"}, "--effects: unknown effect '' in ',bloom'"},
      // Where a screenshot cannot be written is known before any window opens.
      {{"--screenshot", "/nonexistent/dir/shot.png"}, "cannot write screenshot '/nonexistent/dir/shot.png': the folder"},
      {{"--screenshot", dir}, "cannot write screenshot '" + dir + "': it is a directory"},
      {{"--screenshot", "/proc/version"}, "cannot write screenshot '/proc/version'"},
      // Pictures at listed frames: rising whole frames within --frames, named after --screenshot.
      {{"--screenshot-at", "5"}, "--screenshot-at needs --screenshot FILE.png"},
      {{"--screenshot", Temp("s.png"), "--screenshot-at", "5,3"}, "--screenshot-at must be rising whole frame numbers"},
      {{"--screenshot", Temp("s.png"), "--screenshot-at", "5,5"}, "must be rising whole frame numbers"},
      {{"--screenshot", Temp("s.png"), "--screenshot-at", "0"}, "must be rising whole frame numbers from 1 to 1000000000"},
      {{"--screenshot", Temp("s.png"), "--screenshot-at", "4,"}, "separated by commas, not '4,'"},
      {{"--screenshot", Temp("s.png"), "--screenshot-at", "x"}, "must be rising whole frame numbers"},
      {{"--screenshot", Temp("s.png"), "--screenshot-at", "+2"}, "must be rising whole frame numbers"},
      {{"--screenshot", Temp("s.png"), "--frames", "9", "--screenshot-at", "3,12"}, "--screenshot-at frame 12 is past --frames 9"},
      {{"--screenshot", "/nonexistent/dir/s.png", "--screenshot-at", "3"}, "cannot write screenshot '/nonexistent/dir/s.png'"},
      // A second flag would silently win over the first.
      {{"--frames", "1", "--screenshot", Temp("s.png"), "--frames", "2"}, "--frames is given twice"},
      {{"--stats", "--stats"}, "--stats is given twice"},
  };
  // The row above holds just the pipe's path, so the pipe must exist before the loop runs. Nobody
  // writes to it: a game that opened it for reading would hang here instead of failing.
  ASSERT_EQ(::mkfifo(Temp("fifo").c_str(), 0600), 0);
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    Outcome o = RunGame(c.args);
    EXPECT_EQ(o.status, 2) << shown << "\n" << o.err;
    // Searching backwards from position 0 can match only at the very start, so nothing may be
    // printed to stderr ahead of the error.
    EXPECT_EQ(o.err.rfind("error: ", 0), 0u) << shown << "\n" << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << shown << "\n" << o.err;
  }
  // A bad script names its line.
  std::ofstream(Temp("bad.txt")) << "key 1 down W\nmouse 2 nan 0 0 0\n";
  // The first line of the script is well formed and the second holds the nan, so the expected 2
  // shows that lines are counted from 1.
  Outcome o = RunGame({"--input", Temp("bad.txt")});
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("line 2: bad number 'nan'"), std::string::npos) << o.err;
  std::filesystem::remove(Temp("bad.txt"));
  std::filesystem::remove(Temp("fifo"));
}

// A page's files live in its memory: the flags that read or write them are refused there.
TEST(DesktopArguments, TheBrowserRefusesTheFileFlags) {
  // The value x is never looked at for its own sake: the refusal has to name the flag as
  // unavailable, not complain about the file.
  for (const char* flag : {"--input", "--record", "--screenshot", "--screenshot-at"}) {
    std::vector<std::string> words = {"zombies", "--scene", "Menu", flag, "x"};
    std::vector<char*> argv;
    // The parser takes main's writable char pointers. These point into the strings of words, which
    // must stay unchanged while argv is in use.
    for (std::string& w : words) argv.push_back(w.data());
    app::DesktopOptions o;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(app::ParseDesktopOptions(static_cast<int>(argv.size()), argv.data(), o, true), app::ParseResult::Error);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(std::string("error: ") + flag +
                                                             " is not available in the browser"),
              std::string::npos)
        << flag;
  }
  // The counterpart: with the same browser switch, flags that touch no file still parse, so the
  // refusal is not a blanket one.
  std::vector<std::string> words = {"zombies", "--scene", "Menu", "--quality", "1"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  app::DesktopOptions o;
  EXPECT_EQ(app::ParseDesktopOptions(static_cast<int>(argv.size()), argv.data(), o, true), app::ParseResult::Run);
}

TEST(DesktopArguments, HelpPrintsUsage) {
  for (const char* flag : {"--help", "-h"}) {
    Outcome o = RunGame({flag});
    EXPECT_EQ(o.status, 0) << flag;
    // Help is an answer and not an error, so it is looked for on stdout, from the first character.
    EXPECT_EQ(o.out.rfind("usage: zombies [--scene NAME]", 0), 0u) << flag << "\n" << o.out;
    EXPECT_NE(o.out.find("[--log info|warning|error|none]"), std::string::npos) << o.out;
  }
}

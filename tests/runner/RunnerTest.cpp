#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/runner/RunnerSupport.h"

using namespace runner_test;

namespace {

const std::vector<std::string> kBotRun = {"--scene", "RunnerArena", "--seconds", "40", "--bot", "--quiet"};

std::vector<std::string> With(std::vector<std::string> base, std::initializer_list<std::string> more) {
  base.insert(base.end(), more);
  return base;
}

}  // namespace

TEST(Runner, RejectsBadArguments) {
  std::ofstream(TempPath("garbage.txt")) << "this is not a recording\n";
  // A pipe with no writer: opening it to read would block for ever.
  ASSERT_EQ(::mkfifo(TempPath("fifo.rec").c_str(), 0600), 0);
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{"--frobnicate"}, "unknown argument '--frobnicate'"},
      {{"--seconds"}, "--seconds needs a value"},
      {{"--seconds", "ten"}, "--seconds must be a positive number"},
      {{"--seconds", "0"}, "--seconds must be a positive number"},
      {{"--seconds", "-5"}, "--seconds must be a positive number"},
      {{"--seconds", "1e300"}, "--seconds must be a positive number of at most 1000000, not '1e300'"},
      {{"--seconds", "inf"}, "--seconds must be a positive number"},
      {{"--seconds", "nan"}, "--seconds must be a positive number"},
      {{"--seconds", "0.001"}, "--seconds 0.001 is shorter than one frame at 60 frames a second"},
      {{"--fps", "inf"}, "--fps must be a number"},
      {{"--fps", "1e309"}, "--fps must be a number"},
      {{"--seed", "18446744073709551616"}, "--seed must be a whole number"},
      {{"--seed", "-1"}, "--seed must be a whole number"},
      {{"--seed", "12x"}, "--seed must be a whole number"},
      {{"--difficulty", "easy"}, "--difficulty must be Easy, Medium or Hard"},
      {{"--fps", "0"}, "--fps must be a number"},
      {{"--log", "loud"}, "--log must be"},
      {{"--ads", "online"}, "--ads must be offline or fail"},
      {{"--scene", "Nowhere", "--seconds", "1"}, "unknown scene 'Nowhere'"},
      {{"--scene", "Menu", "--bot", "--map", "Hangar"}, "--map must be UFPS_SkyCity or Map_v2"},
      {{"--scene", "UFPS_SkyCity", "--bot", "--map", "UFPS_SkyCity"}, "--map needs --scene Menu and --bot"},
      {{"--scene", "Menu", "--map", "UFPS_SkyCity"}, "--map needs --scene Menu and --bot"},
      {{"--bot", "--replay", "x.rec"}, "--bot cannot be combined with --replay"},
      {{"--quest", "--seconds", "1"}, "--quest needs --bot"},
      {{"--scene", "RunnerArena", "--bot", "--quest", "--seconds", "1"}, "--quest: scene 'RunnerArena' has no ritual quest"},
      {{"--replay", "/nonexistent/run.rec"}, "cannot read replay file"},
      {{"--replay", "/tmp"}, "is a directory"},
      {{"--replay", "/dev/zero"}, "it is not a regular file"},
      {{"--replay", "/dev/urandom"}, "it is not a regular file"},
      {{"--replay", TempPath("fifo.rec")}, "it is not a regular file"},
      // A flag is never a flag's value; numbers are plain decimals; a flag that cannot act is refused.
      {{"--scene", "RunnerArena", "--record", "--quiet"}, "--record needs a value, not the flag '--quiet'"},
      {{"--scene", "--bot"}, "--scene needs a value, not the flag '--bot'"},
      {{"--seconds", "0x10"}, "--seconds must be a positive number"},
      {{"--seconds", "0X1p4"}, "--seconds must be a positive number"},
      {{"--seconds", "+5"}, "--seconds must be a positive number"},
      {{"--seconds", " 5"}, "--seconds must be a positive number"},
      {{"--fps", "0x3c"}, "--fps must be a number"},
      {{"--seed", "+5"}, "--seed must be a whole number"},
      {{"--seed", "0x10"}, "--seed must be a whole number"},
      {{"--bot", "--map", "Map_v2"}, "--map needs --scene Menu and --bot"},
      {{"--report", "/tmp/r", "--games", "2", "--seed", "18446744073709551615"},
       "--seed 18446744073709551615 with --games 2 runs past seed 2^64-1 (the largest first seed is 18446744073709551614)"},
      {{"--replay", "x.rec", "--seconds", "5"}, "--seconds cannot be combined with --replay"},
      {{"--replay", "x.rec", "--fps", "30"}, "--fps cannot be combined with --replay"},
      {{"--scene", "Menu", "--seconds", "2"}, "scene 'Menu' has no player"},
      {{"--scene", "Menu", "--seconds", "2", "--restart-on-death"}, "scene 'Menu' has no player"},
      {{"--replay", TempPath("garbage.txt")}, "not a runner recording"},
      {{"--scene", "RunnerArena", "--seconds", "1", "--record", "/nonexistent/dir/run.rec"},
       "cannot write record file"},
      {{"--scene", "RunnerArena", "--seconds", "1", "--record", "/tmp"}, "it is a directory"},
      {{"--set"}, "--set needs NAME=VALUE"},
      {{"--set", "price.box"}, "--set needs NAME=VALUE, not 'price.box'"},
      {{"--set", "bogus=1"}, "no designer value named 'bogus'"},
      {{"--set", "price.box=-1"}, "--set price.box must be a whole number of points from 0 to 1000000, not '-1'"},
      {{"--set", "spawn.first_quota=0"}, "--set spawn.first_quota must be a whole number from 1 to 10000, not '0'"},
      {{"--scene", "UFPS_SkyCity", "--seconds", "1", "--set", "price.door.Workshop=5"},
       "no designer value named 'price.door.Workshop' on UFPS_SkyCity"},
      // A second flag would silently win over the first.
      {{"--seed", "1", "--seconds", "1", "--seed", "2"}, "--seed is given twice"},
      {{"--bot", "--seconds", "1", "--bot"}, "--bot is given twice"},
      {{"--set", "price.box=5", "--set", "price.grenades=5", "--set", "price.box=6"}, "--set price.box is given twice"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    Outcome o = RunRunner(c.args);
    EXPECT_EQ(o.status, 2) << shown;
    EXPECT_NE(o.err.find("error: "), std::string::npos) << shown << "\n" << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << shown << "\n" << o.err;
    EXPECT_EQ(o.out, "") << shown;
  }
  std::filesystem::remove(TempPath("garbage.txt"));
  std::filesystem::remove(TempPath("fifo.rec"));
}

// A designer value set by name reaches the map's game: one zombie a round and no wait between
// spawns bring more rounds into the same minute and a half than the map's own pacing. A recording
// keeps the values, so its replay plays the same game.
TEST(Runner, SetChangesTheMapsPacing) {
  const std::string file = TempPath("set.rec");
  const std::vector<std::string> run = {"--scene", "UFPS_SkyCity", "--seconds", "90", "--bot", "--quiet"};
  const Outcome plain = RunRunner(run);
  const Outcome quick =
      RunRunner(With(run, {"--set", "spawn.first_quota=1", "--set", "spawn.time=0", "--record", file}));
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(quick.status, 0) << quick.err;
  EXPECT_GT(std::stoi(Field(quick.out, "round")), std::stoi(Field(plain.out, "round"))) << plain.out << "\n" << quick.out;
  const Outcome replay = RunRunner({"--replay", file, "--quiet"});
  ASSERT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(WithoutWallTime(replay.out), WithoutWallTime(quick.out));
  std::filesystem::remove(file);
}

// The JSON line has exactly the agreed fields in the agreed order.
TEST(Runner, PrintsOneJsonLineWithTheAgreedFields) {
  Outcome o = RunRunner({"--scene", "RunnerArena", "--seconds", "2", "--seed", "9", "--quiet"});
  ASSERT_EQ(o.status, 0) << o.err;
  ASSERT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << o.out;
  EXPECT_EQ(Field(o.out, "map"), "\"RunnerArena\"");
  EXPECT_EQ(Keys(o.out), ResultKeys()) << o.out;
  EXPECT_EQ(Field(o.out, "scene"), "\"RunnerArena\"");
  EXPECT_EQ(Field(o.out, "seed"), "9");
  EXPECT_EQ(Field(o.out, "simSeconds"), "2.00");
  EXPECT_EQ(Field(o.out, "stateHash").size(), 18u) << "16 hex digits in quotes";
  EXPECT_EQ(Field(o.out, "quest"), "\"none\"") << "the arena has no quest";
}

// In a long run the bot does the ritual between the rounds' fights; without --quest it leaves it.
TEST(Runner, TheBotFinishesTheQuestInALongRun) {
  for (const char* seed : {"1", "2"}) {
    Outcome o = RunRunner({"--scene", "UFPS_SkyCity", "--bot", "--quest", "--seconds", "600", "--seed", seed, "--quiet"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(Field(o.out, "quest"), "\"done\"") << o.out;
  }
  Outcome o = RunRunner({"--scene", "UFPS_SkyCity", "--bot", "--seconds", "120", "--quiet"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(Field(o.out, "quest"), "\"none\"") << o.out;
}

// In the hangar three rocks and the sphere lie behind doors for sale: the bot buys its way to them.
TEST(Runner, TheBotBuysDoorsAndFinishesTheQuestInALongHangarRun) {
  Outcome o = RunRunner({"--scene", "Map_v2", "--bot", "--quest", "--seconds", "1200", "--seed", "2", "--quiet"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_GE(std::stoi(Field(o.out, "door")), 2) << o.out;
  EXPECT_EQ(Field(o.out, "quest"), "\"done\"") << o.out;
}

// Same seed and flags: the same line (but for the wall clock); another seed: another state.
TEST(Runner, SameSeedSameRun) {
  Outcome a = RunRunner(With(kBotRun, {"--seed", "3"}));
  Outcome b = RunRunner(With(kBotRun, {"--seed", "3"}));
  Outcome c = RunRunner(With(kBotRun, {"--seed", "4"}));
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  ASSERT_EQ(c.status, 0) << c.err;
  EXPECT_EQ(WithoutWallTime(a.out), WithoutWallTime(b.out));
  EXPECT_NE(Field(a.out, "stateHash"), Field(c.out, "stateHash"));
}

// A recorded bot run played back from its file alone ends in the same state.
TEST(Runner, RecordedRunReplaysToTheSameState) {
  const std::string file = TempPath("bot.rec");
  Outcome rec = RunRunner(With(kBotRun, {"--seed", "11", "--record", file}));
  ASSERT_EQ(rec.status, 0) << rec.err;
  Outcome play = RunRunner({"--replay", file, "--quiet"});
  ASSERT_EQ(play.status, 0) << play.err;
  EXPECT_EQ(Field(play.out, "stateHash"), Field(rec.out, "stateHash"));
  EXPECT_EQ(WithoutWallTime(play.out), WithoutWallTime(rec.out));
  // Without the recorded input the same seed ends elsewhere: the replay did carry the run.
  Outcome idle = RunRunner({"--scene", "RunnerArena", "--seconds", "40", "--seed", "11", "--quiet"});
  EXPECT_NE(Field(idle.out, "stateHash"), Field(rec.out, "stateHash"));
  std::filesystem::remove(file);
}

// A recording that cannot be written whole (here past the file-size limit, as on a full disk) is an
// error with status 2, no JSON line and no half file left behind.
TEST(Runner, ARecordingThatCannotBeWrittenWholeIsAnErrorAndLeavesNoFile) {
  const std::string file = TempPath("half.rec");
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 2048;
  std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  Outcome o = RunRunner({"--scene", "RunnerArena", "--seconds", "3", "--seed", "5", "--bot", "--quiet", "--record", file});
  ::setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(o.status, 2) << o.err;
  EXPECT_NE(o.err.find("error: writing record file '" + file + "' failed"), std::string::npos) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_FALSE(std::filesystem::exists(file));
}

// The difficulty goes through the carrier to the map's spawner; the first death is revived by the
// advert the bot accepts, the second ends the run, or with --restart-on-death starts a new game
// while the totals go on adding up. With every advert failing to load the first death is the last.
// The map's Hard rounds are what a bot that survives the small arena does not.
TEST(Runner, DifficultyAndDeaths) {
  const std::vector<std::string> hard = {"--scene", "UFPS_SkyCity", "--difficulty", "Hard",  "--seconds",
                                         "400",     "--seed",      "21",           "--bot", "--quiet"};
  Outcome once = RunRunner(hard);
  ASSERT_EQ(once.status, 0) << once.err;
  EXPECT_EQ(Field(once.out, "difficulty"), "\"Hard\"");
  EXPECT_EQ(Field(once.out, "deaths"), "2") << once.out;
  EXPECT_EQ(Field(once.out, "advert"), "1") << once.out;
  EXPECT_EQ(Field(once.out, "chance"), "0") << once.out;
  EXPECT_LT(std::stod(Field(once.out, "simSeconds")), 400.0) << "the run stops when the game is over";
  Outcome noAds = RunRunner(With(hard, {"--ads", "fail", "--log", "none"}));
  ASSERT_EQ(noAds.status, 0) << noAds.err;
  EXPECT_EQ(Field(noAds.out, "deaths"), "1") << noAds.out;
  EXPECT_EQ(Field(noAds.out, "advert"), "0") << noAds.out;
  Outcome again = RunRunner(With(hard, {"--restart-on-death"}));
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(Field(again.out, "simSeconds"), "400.00");
  EXPECT_GE(std::stoi(Field(again.out, "deaths")), 2) << again.out;
  EXPECT_GT(std::stoi(Field(again.out, "kills")), std::stoi(Field(once.out, "kills")));
  EXPECT_GT(std::stoi(Field(again.out, "totalPoints")), std::stoi(Field(again.out, "points")));
}

// Without the bot nobody closes the interstitial card of a permanent death; a restart still starts a
// fresh game that plays (under the card left up it stood still for good): an idle player dies once
// in every game.
TEST(Runner, RestartsOfAnIdlePlayerStartGamesThatPlay) {
  for (const char* map : {"UFPS_SkyCity", "Map_v2"}) {
    Outcome o = RunRunner({"--scene", map, "--seconds", "400", "--restart-on-death", "--quiet"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_GE(std::stoi(Field(o.out, "deaths")), 4) << map << ": " << o.out;
  }
}

// From the menu the bot taps its way to the map with the
// difficulty asked for; the line keeps the scene asked for and names the map played. Without a
// difficulty the bot leaves the dropdown alone and the map keeps its own.
TEST(Runner, BotPlaysFromTheMenu) {
  const struct {
    std::vector<std::string> args;
    const char* difficulty;
  } cases[] = {
      {{"--scene", "Menu", "--difficulty", "Hard"}, "\"Hard\""},
      {{"--scene", "Menu", "--difficulty", "Medium", "--map", "UFPS_SkyCity"}, "\"Medium\""},
      {{"--scene", "Menu"}, "\"Easy\""},
  };
  for (const auto& c : cases) {
    Outcome o = RunRunner(With(c.args, {"--bot", "--seconds", "25", "--quiet"}));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(Field(o.out, "scene"), "\"Menu\"") << o.out;
    EXPECT_EQ(Field(o.out, "map"), "\"UFPS_SkyCity\"") << o.out;
    EXPECT_EQ(Field(o.out, "difficulty"), c.difficulty) << o.out;
    EXPECT_GE(std::stoi(Field(o.out, "round")), 1) << o.out;
  }
  // Without the bot nobody taps: a menu with no player to play is refused.
  Outcome idle = RunRunner({"--scene", "Menu", "--seconds", "2", "--quiet"});
  EXPECT_EQ(idle.status, 2);
  EXPECT_NE(idle.err.find("has no player"), std::string::npos) << idle.err;
}

// From the menu with restarts: the bot closes the advert card over the menu and plays on, and a run
// that ends back in the menu counts the game it finished once and still names its map.
TEST(Runner, RestartsFromTheMenuPlayOnAndCountEachGameOnce) {
  const std::vector<std::string> menu = {"--scene", "Menu", "--bot", "--difficulty", "Hard", "--seed", "21", "--quiet"};
  Outcome one = RunRunner(With(menu, {"--seconds", "600"}));
  ASSERT_EQ(one.status, 0) << one.err;
  const double over = std::stod(Field(one.out, "simSeconds"));
  ASSERT_LT(over, 590.0) << "the first game ends: " << one.out;
  // Two seconds after that game: back in the menu, tapping toward the next one.
  Outcome inMenu =
      RunRunner(With(menu, {"--restart-on-death", "--seconds", std::to_string(static_cast<int>(over) + 2)}));
  ASSERT_EQ(inMenu.status, 0) << inMenu.err;
  EXPECT_EQ(Field(inMenu.out, "map"), "\"UFPS_SkyCity\"") << inMenu.out;
  for (const char* figure : {"kills", "headshots", "totalPoints", "deaths", "round", "grenades"})
    EXPECT_EQ(Field(inMenu.out, figure), Field(one.out, figure)) << figure << "\n" << one.out << "\n" << inMenu.out;
  Outcome on = RunRunner(With(menu, {"--restart-on-death", "--seconds", std::to_string(static_cast<int>(over) + 120)}));
  ASSERT_EQ(on.status, 0) << on.err;
  EXPECT_GT(std::stoi(Field(on.out, "kills")), std::stoi(Field(one.out, "kills"))) << "a second game was played\n"
                                                                                   << on.out;
}

// Progress on standard error once per simulated minute.
TEST(Runner, ReportsProgressEverySimulatedMinute) {
  Outcome o = RunRunner({"--scene", "RunnerArena", "--seconds", "150", "--fps", "50", "--restart-on-death"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find("[60 s] round "), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("[120 s] round "), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("[180 s]"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("sim s per wall s"), std::string::npos) << o.err;
}

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The text with its first line that starts with `prefix` replaced (or dropped when `by` is empty).
std::string ReplaceLine(const std::string& text, const std::string& prefix, const std::string& by) {
  std::size_t at = text.rfind("\n" + prefix) + 1;
  EXPECT_NE(at, 0u) << prefix;
  std::size_t end = text.find('\n', at) + 1;
  return text.substr(0, at) + (by.empty() ? "" : by + "\n") + text.substr(end);
}

}  // namespace

// A recording keeps its end state: an edited file replays to a reported mismatch (status 1), a cut
// or a frame past the run's end is refused before anything runs (status 2, with the line).
TEST(Runner, ReplayChecksTheRecordingsEnd) {
  const std::string file = TempPath("end.rec");
  const std::string edited = TempPath("edited.rec");
  Outcome rec = RunRunner({"--scene", "RunnerArena", "--seconds", "4", "--seed", "5", "--bot", "--quiet", "--record", file});
  ASSERT_EQ(rec.status, 0) << rec.err;
  const std::string text = ReadFile(file);
  ASSERT_NE(text.find("# end: frames 240 stateHash " + Field(rec.out, "stateHash").substr(1, 16)), std::string::npos)
      << text.substr(text.size() - 200);

  // The bot's first touch moved elsewhere: the run goes another way.
  const std::size_t touch = text.find("\ntouch ") + 1;
  const std::string touchLine = text.substr(touch, text.find('\n', touch) - touch);
  const std::string moved = touchLine.substr(0, touchLine.rfind(' ', touchLine.rfind(' ') - 1)) + " 5 5";
  struct Case {
    std::string name, text;
    int status;
    std::string says;
  };
  const std::string end = text.substr(text.rfind("# end:"));
  const std::size_t one = text.find("\nframe 1 ") + 1;
  const std::string frameOne = text.substr(one, text.find('\n', one) - one);
  const std::size_t two = text.find("\nframe 2 ") + 1;
  const std::string frameTwo = text.substr(two, text.find('\n', two) - two);
  auto Fingers = [](int n) {
    std::string lines;
    for (int f = 0; f < n; ++f) lines += "touch 2 down " + std::to_string(100 + f) + " 5 5\n";
    lines.pop_back();
    return lines;
  };
  const Case cases[] = {
      {"edited touch", ReplaceLine(text, touchLine, moved), 1, "the replay ended in state "},
      // The bot's touches were laid out for the default screen: a small view sends them elsewhere.
      {"a view the run did not have", ReplaceLine(text, "frame 1 ", "view 1 320 180 96 free\n" + frameOne), 1,
       "the replay ended in state "},
      {"edited end hash", ReplaceLine(text, "# end:", "# end: frames 240 stateHash 0123456789abcdef"), 1,
       "the recording in 0123456789abcdef"},
      {"no end line", text.substr(0, text.rfind("# end:")), 2, "is truncated: it has no '# end:"},
      {"cut mid-file", text.substr(0, text.size() / 2), 2, "is truncated"},
      {"a frame's delta removed", ReplaceLine(text, "frame 120 ", ""), 2, "frame 120 has no delta"},
      {"huge frame", ReplaceLine(text, "frame 7 ", "frame 99999999999999 0.01"), 2, "bad frame '99999999999999'"},
      {"frame past the end", ReplaceLine(text, "frame 240 ", "frame 2400000 0.01"), 2,
       "frame 2400000 is beyond the run's last frame 240"},
      {"infinite delta", ReplaceLine(text, "frame 3 ", "frame 3 inf"), 2, "bad frame delta 'inf'"},
      {"nan position", ReplaceLine(text, touchLine, touchLine.substr(0, touchLine.rfind(' ')) + " nan"), 2,
       "bad number 'nan'"},
      {"longer end", ReplaceLine(text, "# end:", "# end: frames 241" + end.substr(end.find(" stateHash"), 27)), 2,
       "keeps deltas for 240 frames, its end line says 241"},
      {"line after the end", text + "key 5 down W\n", 2, "nothing may follow the '# end:' line"},
      // The state covers the clock: a delta edited within what a recorder writes replays elsewhere.
      {"a frame's delta lengthened", ReplaceLine(text, "frame 100 ", "frame 100 0.25"), 1, "the replay ended in state "},
      {"a delta of an hour", ReplaceLine(text, "frame 3 ", "frame 3 3600"), 2, "bad frame delta '3600'"},
      {"a hex delta", ReplaceLine(text, "frame 3 ", "frame 3 0x1p3"), 2, "bad frame delta '0x1p3'"},
      {"a negative zero delta", ReplaceLine(text, "frame 3 ", "frame 3 -0"), 2, "bad frame delta '-0'"},
      {"a subnormal delta", ReplaceLine(text, "frame 3 ", "frame 3 1e-320"), 2, "bad frame delta '1e-320'"},
      {"a newer version", ReplaceLine(text, "# zombies input", "# zombies input, version 2"), 2,
       "unknown version '2'"},
      {"no version line", ReplaceLine(text, "# zombies input", ""), 2, "no '# zombies input, version 1' line"},
      {"eleven fingers down", ReplaceLine(text, "frame 2 ", frameTwo + "\n" + Fingers(11)), 2,
       "more than 10 fingers down at once"},
      {"help in the settings", "# runner: --help" + text.substr(text.find('\n')), 2,
       "its '# runner:' line is not a run's settings: '--help' is not a recorded setting"},
      {"no scene in the settings", "# runner: --seed 5" + text.substr(text.find('\n')), 2,
       "its '# runner:' line is not a run's settings: it names no --scene"},
  };
  for (const Case& c : cases) {
    std::ofstream(edited) << c.text;
    Outcome o = RunRunner({"--replay", edited, "--quiet"});
    EXPECT_EQ(o.status, c.status) << c.name << "\n" << o.err;
    EXPECT_NE(o.err.find("error: "), std::string::npos) << c.name << "\n" << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << c.name << "\n" << o.err;
    // A refused file runs nothing; a mismatch still reports the run it made, as valid JSON.
    if (c.status == 2) {
      EXPECT_EQ(o.out, "") << c.name;
    } else {
      EXPECT_EQ(Keys(o.out), ResultKeys()) << c.name << "\n" << o.out;
    }
  }
  // Saved by an editor that adds a byte-order mark and CR LF line ends: the same run.
  std::string crlf = "\xEF\xBB\xBF";
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::ofstream(edited) << crlf;
  Outcome o = RunRunner({"--replay", edited, "--quiet"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(Field(o.out, "stateHash"), Field(rec.out, "stateHash"));
  // A flag given beside the replay wins over the recorded one; the recorded line itself names each once.
  o = RunRunner({"--replay", file, "--quiet", "--seed", "6"});
  EXPECT_EQ(o.status, 1) << o.err;
  EXPECT_EQ(Field(o.out, "seed"), "6");
  std::ofstream(edited) << text.substr(0, text.find('\n')) + " --seed 6" + text.substr(text.find('\n'));
  o = RunRunner({"--replay", edited, "--quiet"});
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("its '# runner:' line is not a run's settings: --seed is given twice"), std::string::npos) << o.err;
  std::filesystem::remove(file);
  std::filesystem::remove(edited);
}

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
      {{"--seed", "-1"}, "--seed must be a whole number"},
      {{"--seed", "12x"}, "--seed must be a whole number"},
      {{"--difficulty", "easy"}, "--difficulty must be Easy, Medium or Hard"},
      {{"--fps", "0"}, "--fps must be a number"},
      {{"--log", "loud"}, "--log must be"},
      {{"--scene", "Nowhere", "--seconds", "1"}, "unknown scene 'Nowhere'"},
      {{"--scene", "Menu", "--bot", "--map", "Hangar"}, "--map must be UFPS_SkyCity or Map_v2"},
      {{"--scene", "UFPS_SkyCity", "--bot", "--map", "UFPS_SkyCity"}, "--map needs --scene Menu and --bot"},
      {{"--scene", "Menu", "--map", "UFPS_SkyCity"}, "--map needs --scene Menu and --bot"},
      {{"--scene", "Menu", "--bot", "--map", "Map_v2", "--seconds", "1"}, "map 'Map_v2' is not part of this build"},
      {{"--bot", "--replay", "x.rec"}, "--bot cannot be combined with --replay"},
      {{"--replay", "/nonexistent/run.rec"}, "cannot read replay file"},
      {{"--replay", TempPath("garbage.txt")}, "not a runner recording"},
      {{"--scene", "RunnerArena", "--seconds", "1", "--record", "/nonexistent/dir/run.rec"},
       "cannot write record file"},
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
}

// The JSON line has exactly the agreed fields in the agreed order.
TEST(Runner, PrintsOneJsonLineWithTheAgreedFields) {
  Outcome o = RunRunner({"--scene", "RunnerArena", "--seconds", "2", "--seed", "9", "--quiet"});
  ASSERT_EQ(o.status, 0) << o.err;
  ASSERT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << o.out;
  const std::vector<std::string> expected = {"scene",        "map",            "difficulty",     "seed",        "simSeconds",
                                             "wallSeconds",  "round",          "kills",       "headshots",
                                             "knifeKills",   "grenadesThrown", "points",      "totalPoints",
                                             "deaths",       "zombiesAlive",   "liveObjects", "peakLiveObjects",
                                             "stateHash"};
  EXPECT_EQ(Field(o.out, "map"), "\"RunnerArena\"");
  EXPECT_EQ(Keys(o.out), expected) << o.out;
  EXPECT_EQ(Field(o.out, "scene"), "\"RunnerArena\"");
  EXPECT_EQ(Field(o.out, "seed"), "9");
  EXPECT_EQ(Field(o.out, "simSeconds"), "2.00");
  EXPECT_EQ(Field(o.out, "stateHash").size(), 18u) << "16 hex digits in quotes";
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

// The difficulty goes through the carrier to the map's spawner; a death ends the run, or with
// --restart-on-death starts a new game while the totals go on adding up.
TEST(Runner, DifficultyAndDeaths) {
  const std::vector<std::string> hard = {"--scene", "RunnerArena", "--difficulty", "Hard",  "--seconds",
                                         "400",     "--seed",      "21",           "--bot", "--quiet"};
  Outcome once = RunRunner(hard);
  ASSERT_EQ(once.status, 0) << once.err;
  EXPECT_EQ(Field(once.out, "difficulty"), "\"Hard\"");
  EXPECT_EQ(Field(once.out, "deaths"), "1") << once.out;
  EXPECT_LT(std::stod(Field(once.out, "simSeconds")), 400.0) << "the run stops when the game is over";
  Outcome again = RunRunner(With(hard, {"--restart-on-death"}));
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(Field(again.out, "simSeconds"), "400.00");
  EXPECT_GE(std::stoi(Field(again.out, "deaths")), 2) << again.out;
  EXPECT_GT(std::stoi(Field(again.out, "kills")), std::stoi(Field(once.out, "kills")));
  EXPECT_GT(std::stoi(Field(again.out, "totalPoints")), std::stoi(Field(again.out, "points")));
}

// From the menu (also where a run starts by default) the bot taps its way to the map with the
// difficulty asked for; the line keeps the scene asked for and names the map played. Without a
// difficulty the bot leaves the dropdown alone and the map keeps its own.
TEST(Runner, BotPlaysFromTheMenu) {
  const struct {
    std::vector<std::string> args;
    const char* difficulty;
  } cases[] = {
      {{"--scene", "Menu", "--difficulty", "Hard"}, "\"Hard\""},
      {{"--difficulty", "Medium", "--map", "UFPS_SkyCity"}, "\"Medium\""},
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
  // Without the bot nobody taps: the run stays in the menu and plays no map.
  Outcome idle = RunRunner({"--seconds", "2", "--quiet"});
  ASSERT_EQ(idle.status, 0) << idle.err;
  EXPECT_EQ(Field(idle.out, "scene"), "\"Menu\"");
  EXPECT_EQ(Field(idle.out, "map"), "\"\"");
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

#include <gtest/gtest.h>

#include <string>

#include "tests/runner/RunnerSupport.h"

using runner_test::Field;
using runner_test::RunRunner;

namespace {

// The count of one kind in the run's purchases object.
int Bought(const std::string& json, const std::string& kind) {
  const std::size_t at = json.find("\"purchases\":{");
  if (at == std::string::npos) return -1;
  const std::string v = Field(json.substr(at + 12), kind);
  return v.empty() ? -1 : std::stoi(v);
}

}  // namespace

// Ten minutes on the rooftops without the quest: the bot buys a better gun, ammunition for a wall
// gun it carries and a perk, and the JSON line says so (the doors wait for a station worth them).
TEST(BotShop, TenMinutesOnSkyCityBuyAGunAmmunitionAndAPerk) {
  const auto o = RunRunner({"--scene", "UFPS_SkyCity", "--seconds", "600", "--bot", "--restart-on-death",
                            "--difficulty", "Easy", "--seed", "1", "--quiet"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_GE(Bought(o.out, "ammo"), 1) << o.out;
  EXPECT_GE(Bought(o.out, "perk"), 1) << o.out;
  EXPECT_GE(Bought(o.out, "weapon"), 1) << o.out;
}

// The box is used on both maps: on the roof it is behind the yard's door, on the hangar's
// mezzanine behind a door of its own, which the bot opens for it (the door nearest the box). A try
// at the box is a gamble the bot takes only while something it may offer beats a gun held, so the
// test asks for it in at least half of four games.
TEST(BotShop, TheBoxIsUsedOnBothMapsAndTheMezzanineOpenedForIt) {
  const struct {
    const char* map;
    const char* seconds;
  } cases[] = {{"UFPS_SkyCity", "900"}, {"Map_v2", "1800"}};
  for (const auto& c : cases) {
    int boxGames = 0;
    for (const char* seed : {"1", "2", "3", "4"}) {
      const auto o = RunRunner({"--scene", c.map, "--seconds", c.seconds, "--bot", "--quest", "--difficulty", "Easy",
                                "--seed", seed, "--log", "info", "--quiet"});
      ASSERT_EQ(o.status, 0) << c.map << o.err;
      if (Bought(o.out, "box") >= 1) ++boxGames;
      if (std::string(c.map) == "Map_v2") {
        EXPECT_NE(o.err.find("bot: door taps Shop_Door_Mezzanine"), std::string::npos) << "seed " << seed << o.out;
      }
    }
    EXPECT_GE(boxGames, 2) << c.map;
  }
}

// An upgrade is finished, not only paid for: the bot hands its gun over, waits and takes the
// upgraded gun back (on each map, seeds where the points come within twenty minutes).
TEST(BotShop, TheBotTakesBackTheGunItHadUpgraded) {
  const struct {
    const char* map;
    const char* seed;
  } cases[] = {{"Map_v2", "3"}, {"UFPS_SkyCity", "4"}};
  for (const auto& c : cases) {
    const auto o = RunRunner({"--scene", c.map, "--seconds", "1200", "--bot", "--quest", "--difficulty", "Easy",
                              "--seed", c.seed, "--log", "info", "--quiet"});
    ASSERT_EQ(o.status, 0) << c.map << o.err;
    EXPECT_GE(Bought(o.out, "upgrade"), 1) << c.map << o.out;
    EXPECT_NE(o.err.find("bot: upgrade taps Shop_Upgrade_Take at UpgradeStation"), std::string::npos) << c.map << o.out;
  }
}

// In the first round one knife blow kills: a lone zombie is let come and knifed (it pays 130, and
// spends no rounds), on both maps.
TEST(BotShop, TheFirstRoundsLoneZombiesGetTheKnife) {
  for (const char* map : {"UFPS_SkyCity", "Map_v2"}) {
    const auto o = RunRunner({"--scene", map, "--seconds", "60", "--bot", "--difficulty", "Easy", "--seed", "1", "--quiet"});
    ASSERT_EQ(o.status, 0) << map << o.err;
    EXPECT_GE(std::stoi(Field(o.out, "knifeKills")), 2) << map << o.out;
  }
}

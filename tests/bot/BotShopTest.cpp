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

// The hangar's box stands on the mezzanine, behind a door of its own: once the bot has the points
// for both it opens the mezzanine (the door nearest the box) and pays at the box, within a quarter
// of an hour.
TEST(BotShop, OnMapV2TheBotOpensTheMezzanineForTheBox) {
  const auto o = RunRunner({"--scene", "Map_v2", "--seconds", "900", "--bot", "--quest", "--difficulty", "Easy",
                            "--seed", "3", "--log", "info", "--quiet"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find("bot: door taps Shop_Door_Mezzanine"), std::string::npos) << o.out;
  EXPECT_GE(Bought(o.out, "box"), 1) << o.out;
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

// A quarter of an hour with the quest: once the points are there the bot pays at the weapon box
// (taking its offer only when better than a gun it holds), besides its guns, ammunition and drinks.
TEST(BotShop, AQuarterHourOnSkyCityTriesTheWeaponBox) {
  const auto o = RunRunner({"--scene", "UFPS_SkyCity", "--seconds", "900", "--bot", "--quest", "--difficulty", "Easy",
                            "--seed", "7", "--quiet"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_GE(Bought(o.out, "box"), 1) << o.out;
  EXPECT_GE(Bought(o.out, "weapon"), 1) << o.out;
  EXPECT_GE(Bought(o.out, "perk"), 1) << o.out;
  EXPECT_GE(Bought(o.out, "ammo"), 1) << o.out;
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

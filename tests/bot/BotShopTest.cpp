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

// Ten minutes on the rooftops: the bot opens a door, buys ammunition for a wall gun it carries and
// drinks a perk, and the JSON line says so.
TEST(BotShop, TenMinutesOnSkyCityUseDoorsAmmunitionAndAPerk) {
  const auto o = RunRunner({"--scene", "UFPS_SkyCity", "--seconds", "600", "--bot", "--restart-on-death",
                            "--difficulty", "Easy", "--seed", "1", "--quiet"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_GE(Bought(o.out, "door"), 1) << o.out;
  EXPECT_GE(Bought(o.out, "ammo"), 1) << o.out;
  EXPECT_GE(Bought(o.out, "perk"), 1) << o.out;
  EXPECT_GE(Bought(o.out, "weapon"), 1) << o.out;
}

// A quarter of an hour with the quest: once the points are there the bot pays at the weapon box
// (taking its offer only when better than a gun it holds), besides its guns, ammunition and drinks.
TEST(BotShop, AQuarterHourOnSkyCityTriesTheWeaponBox) {
  const auto o = RunRunner({"--scene", "UFPS_SkyCity", "--seconds", "900", "--bot", "--quest", "--difficulty", "Easy",
                            "--seed", "7", "--quiet"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_GE(Bought(o.out, "box"), 1) << o.out;
  EXPECT_GE(Bought(o.out, "weapon"), 2) << o.out;
  EXPECT_GE(Bought(o.out, "perk"), 2) << o.out;
  EXPECT_GE(Bought(o.out, "ammo"), 2) << o.out;
}

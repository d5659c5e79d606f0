/*
 * Builds the shop's stations on a bare engine from a layout with spoiled gun names, then checks
 * the captured log and the station pointers in the result to see what was skipped and what still
 * stands.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "scenes/common/PlayerRig.h"
#include "scenes/common/Stations.h"
#include "scenes/skycity/SkyCityDesign.h"
#include "shop/BoxController.h"
#include "shop/BuyWeapon.h"
#include "shop/BuyWeapon_Old.h"
#include "weapons/Shooter.h"

using namespace platform;
using namespace scenes;

namespace {

// The roof's layout with every gun name misspelled: each station that wanted one is left out with
// an error naming the name, and the rest of the shop is still built.
TEST(StationsLayout, AMisspelledGunNameIsAnErrorAndLeavesOnlyItsStationOut) {
  Engine e;
  e.log.echoLevel = LogLevel::Error;
  // The empty sink swallows the errors this test provokes, while the capture started next keeps
  // them for Contains.
  e.log.sink = [](const LogLine&) {};
  e.log.StartCapture();
  StationsLayout l;
  l.walls = {skycity::kWallMp5, skycity::kWallShotgun};
  l.walls[1].gun = "Remmington";
  l.keyboard = skycity::kWallM14Keyboard;
  l.keyboard.gun = "m14";
  l.boxGuns = skycity::kBoxGuns;
  l.boxGuns[0] = "AK-47";
  l.boxGuns[5] = "";
  l.perks = skycity::kPerks;
  PlayerRig rig = BuildPlayer(e, {0, 0, 0}, 0);
  ShopStations shop = BeginShop(e, rig);
  BuildStations(e, rig, l, shop);

  // The quotes are part of the searched text, so the empty box entry can be found too, as ''.
  for (const char* name : {"'Remmington'", "'m14'", "'AK-47'", "''"})
    EXPECT_TRUE(e.log.Contains(LogLevel::Error, std::string("names no gun ") + name)) << name;
  EXPECT_TRUE(e.log.Contains(LogLevel::Error, "(the shop's guns: M1911, AK47, MP5, Remington, M14, M79)"));
  // A skipped wall leaves a null in its place, so the indexes still match the layout.
  ASSERT_EQ(shop.walls.size(), 2u);
  ASSERT_NE(shop.walls[0], nullptr);
  EXPECT_EQ(shop.walls[0]->sr.get(), shop.Named("MP5"));
  EXPECT_EQ(shop.walls[1], nullptr);
  EXPECT_EQ(shop.keyboardWall, nullptr);
  ASSERT_NE(shop.box, nullptr);
  // The box closes its gaps instead: without entries 0 and 5 four guns remain, and the MP5 moves
  // up to index 0.
  ASSERT_EQ(shop.box->shooters.size(), 4u);
  EXPECT_EQ(shop.box->shooters[0].get(), shop.Named("MP5"));
  EXPECT_EQ(shop.box->shooters[3].get(), shop.Named("M79"));
  EXPECT_EQ(shop.perks.size(), 4u);
  EXPECT_NE(shop.upgrade, nullptr);
  EXPECT_NE(shop.grenades, nullptr);
}

}  // namespace

#pragma once
#include <array>

#include "platform/math/Vector3.h"
#include "scenes/common/Stations.h"
#include "scenes/common/Quest.h"

namespace scenes::hangar {

// The hall is 40 x 30 m, x in [-20, 20], z in [-15, 15], its floor at y 0 and its roof at 12 m; the
// hangar door closes the north wall. A mezzanine runs along the south wall at 4 m (z -15..-10),
// reached by two stairs from the hall. The workshop lies west of the hall (x -34..-20), the offices
// east (x 20..34), both z -15..7 under a 4.5 m ceiling.

inline constexpr float kHallHalfX = 20.0f;
inline constexpr float kHallHalfZ = 15.0f;
inline constexpr float kHallHeight = 12.0f;
/// Side rooms: the far wall's x (mirrored east) and their north wall's z.
inline constexpr float kRoomFarX = 34.0f;
inline constexpr float kRoomNorthZ = 7.0f;
inline constexpr float kRoomHeight = 4.5f;
/// The mezzanine's floor height and its front edge.
inline constexpr float kMezzanineHeight = 4.0f;
inline constexpr float kMezzanineFront = -10.0f;
/// The two stairs up to the mezzanine: centre x, run from z = kStairFoot (floor) to the front.
inline constexpr float kStairX = 12.0f;
inline constexpr float kStairFoot = -2.0f;
inline constexpr float kStairWidth = 2.4f;

/// The player starts between the stairs, facing the hangar door.
inline constexpr platform::Vector3 kPlayerStart{0.0f, 0.0f, -5.0f};
inline constexpr float kPlayerYaw = 0.0f;

/// A pair of doors for sale opening one area (index into kAreas); one payment opens both.
struct DoorPairDesign {
  int area;
  int costo;
  std::array<SaleDoorDesign, 2> doors;
};

/// One player area: the trigger volume of its spawn gate and its spawn points.
struct AreaDesign {
  /// Names the gate object ("Gate_" + name) and its spawn points.
  const char* name;
  platform::Vector3 gateCenter;
  platform::Vector3 gateSize;
  std::array<platform::Vector3, 4> spawns;
};

/// The hall first: the round spawner reopens the first gate that holds the player.
inline constexpr std::array<AreaDesign, 4> kAreas{{
    {"Hall", {0, 1.9f, 0}, {40, 3.8f, 30}, {{{-17, 0, 13}, {17, 0, 13}, {-3, 0, 13}, {17.5f, 0, -7}}}},
    {"Workshop",
     {-27, 2, -4},
     {14, 4, 22},
     {{{-32.5f, 0, -13.5f}, {-32.5f, 0, 5.5f}, {-22, 0, 5.5f}, {-32.5f, 0, -4}}}},
    {"Offices", {27, 2, -4}, {14, 4, 22}, {{{32.5f, 0, -13.5f}, {32.5f, 0, 5.5f}, {22, 0, 5.5f}, {27, 0, -13.5f}}}},
    {"Mezzanine",
     {0, kMezzanineHeight + 2, -12.5f},
     {40, 4, 5},
     {{{-18.5f, kMezzanineHeight, -13.5f},
       {18.5f, kMezzanineHeight, -13.5f},
       {-4, kMezzanineHeight, -14},
       {4, kMezzanineHeight, -14}}}},
}};

inline constexpr int kStartArea = 0;

/// Doorways: two in each side wall of the hall, one at the top of each stair. The workshop is
/// cheap and near, the offices dearer; the mezzanine (the box's and the gift's floor) is as cheap
/// as the workshop, as the roof's box is behind its cheapest door (behind the dearest, the box was
/// out of a player's reach for most of a game). The side doors sink under the floor; the
/// mezzanine's rise into the hall's high roof.
inline constexpr std::array<DoorPairDesign, 3> kDoorPairs{{
    {1, 750, {{{"Workshop_A", {-20, 0, -5.5f}, 3.0f, 3.0f, 90, 4.6f}, {"Workshop_B", {-20, 0, 3.5f}, 3.0f, 3.0f, 90, 4.6f}}}},
    {2, 1000, {{{"Offices_A", {20, 0, -5.5f}, 3.0f, 3.0f, 90, 4.6f}, {"Offices_B", {20, 0, 3.5f}, 3.0f, 3.0f, 90, 4.6f}}}},
    {3,
     750,
     {{{"Mezzanine_A", {-kStairX, kMezzanineHeight, kMezzanineFront - 0.3f}, kStairWidth + 0.4f, 3.0f, 0, -4.0f},
       {"Mezzanine_B", {kStairX, kMezzanineHeight, kMezzanineFront - 0.3f}, kStairWidth + 0.4f, 3.0f, 0, -4.0f}}}},
}};

/// Round spawner: the first round's quota and base interval.
inline constexpr int kFirstRound = 1;
inline constexpr int kFirstQuota = 6;
inline constexpr float kSpawnTime = 2.5f;
inline constexpr float kSpawnTimeRandom = 3.0f;

/// The main zombie waits in a closed pen under the hangar.
inline constexpr platform::Vector3 kZombiePen{0.0f, -30.0f, 0.0f};

/// The ritual: rocks in the hall, the workshop and the offices (two: one by the open-plan desks),
/// the sphere in the workshop's back corner, the ritual site in front of the hangar door, the gift
/// on the mezzanine behind the crates (no piece of the ritual is behind the mezzanine's door).
inline const QuestDesign kQuest{
    {{{-14.0f, 0, 9.0f}, {-31.0f, 0, 4.5f}, {31.0f, 0, -12.5f}, {24.0f, 0, 0.0f}}},
    {-28.0f, 0, -10.0f},
    3.5f,
    {8.0f, 0, 8.5f},
    {{{5.0f, 0, 8.5f}, {11.0f, 0, 8.5f}, {8.0f, 0, 5.5f}, {8.0f, 0, 11.5f}}},
    {15.5f, kMezzanineHeight, -14.2f},
};

/// Where the extra spawner's zombies come in: by the hangar door, the second used while neither
/// of the first two doors is bought.
inline constexpr std::array<platform::Vector3, 2> kExtraSpawns{{{17.0f, 0, 13.0f}, {-17.0f, 0, 13.0f}}};

/// A spot for a shop station: its floor point and the way it faces (degrees about y; 0 looks +z).
struct Spot {
  platform::Vector3 at;
  float yaw;
};

/// Places kept free for the shop's stations, each against a wall and reachable on foot.
struct ShopPlacements {
  /// Wall weapons: hall west wall, workshop, offices.
  std::array<Spot, 3> wallWeapons;
  Spot weaponBox;
  Spot upgradeStation;
  /// Juggernaut, Velocidad Cola, Powered, Chance.
  std::array<Spot, 4> perkMachines;
  Spot grenadeStation;
};

inline constexpr ShopPlacements kShop{
    {{{{-19.4f, 0, -11.0f}, 90.0f}, {{-33.4f, 0, -1.0f}, 90.0f}, {{33.4f, 0, 1.0f}, -90.0f}}},
    {{0.0f, kMezzanineHeight, -14.4f}, 0.0f},
    {{33.4f, 0, -8.0f}, -90.0f},
    {{{{19.4f, 0, -12.0f}, -90.0f},
      {{-26.0f, 0, 6.4f}, 180.0f},
      {{26.0f, 0, 6.4f}, 180.0f},
      {{-19.4f, 0, 12.0f}, 90.0f}}},
    {{19.4f, 0, 10.0f}, -90.0f},
};

/// The shop at those spots. The MP5 on the hall's west wall for a first buy, the shotgun in the
/// workshop, the M14 on the offices' keyboard board; the box on the mezzanine, the upgrade station
/// in the offices; prices as on the roof.
inline constexpr std::array<WallGunDesign, 3> kWallGuns{{
    {"MP5", 1000, {}, 0},
    {"Remington", 1250, {}, 0},
    {"M14", 1500, {}, 0},
}};
/// How far from the floor spot toward the wall a gun board hangs, and how high.
inline constexpr float kBoardInset = 0.35f;
inline constexpr float kBoardHeight = 1.6f;
inline constexpr int kBoxCost = 950;
inline constexpr std::array<const char*, 6> kBoxGuns{"AK47", "MP5", "Remington", "M14", "M79", "M1911"};
/// In kShop.perkMachines order: object name, drink, price.
struct PerkPrice {
  const char* name;
  Drink drink;
  int cost;
};
inline constexpr std::array<PerkPrice, 4> kPerkPrices{{
    {"Health", Drink::Juggernaut, 2500},
    {"FastHands", Drink::VelocidadCola, 3000},
    {"Powered", Drink::Powered, 2000},
    {"Chance", Drink::Chance, 1500},
}};
inline constexpr int kGrenadeCost = 250;

}  // namespace scenes::hangar

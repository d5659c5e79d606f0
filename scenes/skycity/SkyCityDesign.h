#pragma once
#include <array>

#include "platform/math/Vector3.h"
#include "scenes/common/Stations.h"

namespace scenes::skycity {

// The roof is a 50 x 50 m block, x and z in [-25, 25], its floor at y 0. The north band (z 12..25)
// is the upper deck, 2.4 m higher, reached by a ramp from the plaza and two stairs.

/// Half the roof's edge length, metres.
inline constexpr float kHalf = 25.0f;
/// Height of the upper deck's floor.
inline constexpr float kDeckHeight = 2.4f;
/// Where the upper deck begins (its front face), z.
inline constexpr float kDeckFront = 12.0f;
/// Height of the walls between the ground areas.
inline constexpr float kWallHeight = 3.5f;
/// Height of the parapet around the roof's edge.
inline constexpr float kParapetHeight = 1.1f;
/// The ground areas are split at these x values.
inline constexpr float kWestWallX = -10.0f;
inline constexpr float kEastWallX = 10.0f;

/// The player starts in the plaza facing north: the ramp, the deck and the penthouse ahead.
inline constexpr platform::Vector3 kPlayerStart{0.0f, 0.0f, -12.0f};
inline constexpr float kPlayerYaw = 0.0f;

/// One player area: the trigger volume of its spawn gate and its spawn points.
struct AreaDesign {
  /// Names the gate object ("Gate_" + name) and its spawn points.
  const char* name;
  /// Centre and full size of the gate's trigger volume.
  platform::Vector3 gateCenter;
  platform::Vector3 gateSize;
  /// Spawn points sit just inside the parapet, where zombies climb up from the street.
  std::array<platform::Vector3, 4> spawns;
};

/// How far from the centre lines the spawn points along the parapet stand.
inline constexpr float kIn = kHalf - 1.5f;

/// The four areas; the start area first, as the round spawner reopens the first gate holding the player.
inline constexpr std::array<AreaDesign, 4> kAreas{{
    {"Plaza", {0, 2, -6.5f}, {19.6f, 4, 37}, {{{-7, 0, -kIn}, {0, 0, -kIn}, {7, 0, -kIn}, {8.3f, 0, 10.3f}}}},
    {"Yard", {-17.5f, 2, -6.5f}, {14.6f, 4, 37}, {{{-kIn, 0, -kIn}, {-kIn, 0, -6}, {-kIn, 0, 9}, {-13, 0, -kIn}}}},
    {"Greenhouse",
     {17.5f, 2, -6.5f},
     {14.6f, 4, 37},
     {{{kIn, 0, -kIn}, {kIn, 0, -12}, {kIn, 0, 9}, {13, 0, -kIn}}}},
    {"Deck",
     {0, kDeckHeight + 2, 18.5f},
     {49, 4, 12.6f},
     {{{-kIn, kDeckHeight, kIn}, {kIn, kDeckHeight, kIn}, {-12, kDeckHeight, kIn}, {12, kDeckHeight, kIn}}}},
}};

/// The area the player starts in (its spawn points are the first round's).
inline constexpr int kStartArea = 0;

/// Round spawner: the first round's quota and base interval; the round table does the rest.
inline constexpr int kFirstRound = 1;
inline constexpr int kFirstQuota = 6;
inline constexpr float kSpawnTime = 2.5f;
inline constexpr float kSpawnTimeRandom = 3.0f;

/// Where the main zombie waits outside the play space: a closed pen below the roof.
// Clear of the roof sideways too: a rebuilt surface moves agents onto the nearest floor above
// them, and that must be the pen's own, never the roof.
inline constexpr platform::Vector3 kZombiePen{0.0f, -30.0f, 45.0f};

// --- The shop: prices, places and the box's guns ---

/// The doors: each area behind one pair (one purchase opens both doorways).
struct DoorDesign {
  const char* name;
  /// Middle of the doorway at floor level and the opening's width; yaw 0 spans x, 90 spans z.
  platform::Vector3 at;
  float width;
  float height;
  float yaw;
};
struct DoorPairDesign {
  /// The area the pair opens (its gate's name without "Gate_").
  const char* area;
  int costo;
  std::array<DoorDesign, 2> doors;
};
/// The yard is cheap and near; the greenhouse dearer; the deck, with the upgrade station and Chance,
/// the dearest. The west stair to the deck is fenced off, so the deck opens only by its own pair.
inline constexpr std::array<DoorPairDesign, 3> kDoorPairs{{
    {"Yard", 750, {{{"Yard_South", {kWestWallX, 0, -15.5f}, 3.0f, kWallHeight, 90}, {"Yard_North", {kWestWallX, 0, 3.5f}, 3.0f, kWallHeight, 90}}}},
    {"Greenhouse", 1000, {{{"Greenhouse_South", {kEastWallX, 0, -18.5f}, 3.0f, kWallHeight, 90}, {"Greenhouse_Middle", {kEastWallX, 0, -4.25f}, 3.5f, kWallHeight, 90}}}},
    {"Deck", 1250, {{{"Deck_Ramp", {3.0f, kDeckHeight, kDeckFront + 0.3f}, 4.0f, 2.4f, 0}, {"Deck_Stair", {19.5f, kDeckHeight, kDeckFront + 0.3f}, 3.4f, 2.4f, 0}}}},
}};

using WallGunDesign = scenes::WallGunDesign;
/// The MP5 near the start for a first buy; the shotgun in the yard; the M14 on the keyboard board.
inline constexpr WallGunDesign kWallMp5{"MP5", 1000, {kWestWallX + 0.25f, 1.6f, -3.0f}, 90};
inline constexpr WallGunDesign kWallShotgun{"Remington", 1250, {-20.0f, 1.6f, -15.8f}, 0};
inline constexpr WallGunDesign kWallM14Keyboard{"M14", 1500, {kEastWallX - 0.25f, 1.6f, -13.5f}, -90};

/// The weapon box in the yard, and the guns it draws from (its list, in order).
inline constexpr int kBoxCost = 950;
inline constexpr platform::Vector3 kBoxAt{-19.0f, 0.0f, -11.0f};
inline constexpr float kBoxYaw = 90;
inline constexpr std::array<const char*, 6> kBoxGuns{"AK47", "MP5", "Remington", "M14", "M79", "M1911"};

/// The upgrade station on the deck (its price is fixed at 5000).
inline constexpr platform::Vector3 kUpgradeAt{18.0f, kDeckHeight, 23.3f};
inline constexpr float kUpgradeYaw = 180;

/// The perk machines.
using Drink = scenes::Drink;
using PerkDesign = scenes::PerkDesign;
inline constexpr std::array<PerkDesign, 4> kPerks{{
    {"Health", Drink::Juggernaut, 2500, {kEastWallX - 0.7f, 0, -10.0f}, -90},
    {"FastHands", Drink::VelocidadCola, 3000, {-24.2f, 0, 7.0f}, 90},
    {"Powered", Drink::Powered, 2000, {24.2f, 0, 6.0f}, -90},
    {"Chance", Drink::Chance, 1500, {-9.0f, kDeckHeight, 21.5f}, 180},
}};

/// The grenade crate by the start: a refill to the full stock of four.
inline constexpr int kGrenadeCost = 250;
inline constexpr platform::Vector3 kGrenadeAt{kWestWallX + 0.7f, 0, -11.0f};
inline constexpr float kGrenadeYaw = 90;

}  // namespace scenes::skycity

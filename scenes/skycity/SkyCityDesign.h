#pragma once
#include <array>

#include "platform/math/Vector3.h"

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
inline constexpr platform::Vector3 kZombiePen{0.0f, -30.0f, 0.0f};

}  // namespace scenes::skycity

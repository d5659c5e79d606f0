#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Engine.h"

namespace runner {

/// What the player bought, by kind (from the shop's purchase counter).
struct Purchases {
  int weapon = 0, ammo = 0, box = 0, upgrade = 0, perk = 0, grenades = 0, door = 0;
  Purchases& operator+=(const Purchases& o) {
    weapon += o.weapon;
    ammo += o.ammo;
    box += o.box;
    upgrade += o.upgrade;
    perk += o.perk;
    grenades += o.grenades;
    door += o.door;
    return *this;
  }
};

/// What the runner reports about the game in the scene now.
struct GameSnapshot {
  bool hasPlayer = false;
  /// The player's record says he died (he may still be revived).
  bool playerDead = false;
  int round = 0;
  int kills = 0;
  int headshots = 0;
  int knifeKills = 0;
  int grenadesThrown = 0;
  int points = 0;
  int totalPoints = 0;
  /// Zombies in play that have not died (the main zombie, the low kind's template, is not counted).
  int zombiesAlive = 0;
  /// The round spawner's difficulty ("Easy", "Medium", "Hard"), empty without a spawner.
  std::string difficulty;
  Purchases purchases;
};

/// Reads the player record, the round spawner and the zombies.
GameSnapshot Snapshot(const platform::Engine& engine);

/// How far the ritual side quest has come, the furthest stage first: "done" (the ritual started),
/// "placed" (the sphere on the pedestal), "slots n/4" (slots filled), "sphere" (the sphere taken),
/// "rocks n/4" (rocks picked up), else "none" (also in a scene without the quest).
std::string QuestStage(const platform::Engine& engine);

/// A 64-bit digest of the state two runs are compared by: the player record (health, points,
/// statistics, position, death flag), every gun's counts, the round spawner's counters and timers,
/// every zombie's position and health, and the engine's random state. Floats count by their bits.
std::uint64_t StateHash(const platform::Engine& engine);

/// The hash as 16 lower-case hex digits.
std::string HashText(std::uint64_t hash);

}  // namespace runner

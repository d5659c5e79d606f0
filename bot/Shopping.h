#pragma once
#include <optional>
#include <vector>

#include "bot/BotTuning.h"
#include "bot/Errand.h"
#include "bot/Stations.h"
#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace platform {
class NavMesh;
}
class Player;
class Shooter;
class WeaponController;

/// What the bot buys next, as a player weighs it: every station it could use now is ranked (lower
/// first, then nearer): ammunition or a gun at once when the guns run dry, the upgrade before that
/// when the points are there (it hands the gun back full), the drinks in the order that keeps it
/// alive longest, the box while a held gun is weak, grenades. A station out of reach makes the door
/// nearest it worth what the station is worth, once the points pay for both.
class Shopping {
 public:
  Shopping(platform::Engine& engine, const BotTuning& tuning, const Stations& stations)
      : engine_(engine), tuning_(tuning), stations_(stations) {}

  /// The errand most worth walking now (not active when there is none). While the quest waits on a
  /// door (questBlocked), other purchases come only from what that door leaves over.
  /// Stations in avoid are left out (the bot could not get to them lately).
  Errand Choose(platform::GameObject& body, bool questBlocked,
                const std::vector<const platform::GameObject*>& avoid = {}) const;

  /// How much a gun is worth holding: its damage per second, less as its rounds run out (a full load
  /// counts for the damage a late round takes), more when a wall on the map sells its ammunition.
  /// Full counts a gun as freshly filled.
  float Value(const Shooter* gun, bool full = false) const;
  /// Every gun held by the player has at most about a magazine left.
  static bool NearlyDry(const WeaponController& w);
  /// The box's offer is taken when it beats the gun it would replace by this much.
  static constexpr float kBetterBy = 1.1f;

 private:
  /// One station the bot could walk to, with its rank, how far it is and what it costs.
  struct Option {
    int rank;
    float dist;
    int price;
    Errand errand;
  };
  /// The player's situation for one choice.
  struct Needs {
    platform::NavMesh& nav;
    const Player& player;
    const WeaponController& weapons;
    platform::Vector3 here;
    bool dry;
    Shooter* worse;
    Shooter* better;
    /// Points kept back for the quest's door.
    int saveFor;
    bool Spare(int price) const;
  };
  /// The wall guns and the key boards: ammunition for a gun carried, a better gun for the worse.
  /// The guns held, how dry they are and what the quest keeps back (none without a player).
  std::optional<Needs> Assess(platform::GameObject& body, bool questBlocked) const;
  void Walls(const Needs& n, std::vector<Option>& out) const;
  void Wall(const Needs& n, platform::GameObject* station, platform::GameObject* button, const Shooter* gun,
            int cost, bool sellsAmmo, std::vector<Option>& out) const;
  void Drinks(const Needs& n, std::vector<Option>& out) const;
  void Upgrade(const Needs& n, std::vector<Option>& out) const;
  void Box(const Needs& n, std::vector<Option>& out) const;
  void Grenades(const Needs& n, platform::GameObject& body, std::vector<Option>& out) const;
  /// The doors: the quest's, and the one nearest each station wanted but out of reach.
  void Doors(const Needs& n, const std::vector<Option>& wanted, std::vector<Option>& out) const;
  bool WallSells(const Shooter* gun) const;

  platform::Engine& engine_;
  const BotTuning& tuning_;
  const Stations& stations_;
};

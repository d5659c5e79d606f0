#pragma once
#include "platform/core/Engine.h"

class Player;

/// Counts what the player bought, by kind, for reports. Lives on the player's object; a station
/// counts a purchase at the moment it takes the points.
class PurchaseCount : public platform::Behaviour {
 public:
  int weapon = 0;
  int ammo = 0;
  int box = 0;
  int upgrade = 0;
  int perk = 0;
  int grenades = 0;
  int door = 0;

  /// Adds one to a kind on the player's counter, if he carries one.
  static void Add(const Player* player, int PurchaseCount::*kind);
};

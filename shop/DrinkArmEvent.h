#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

class Player;
class WeaponController;

/// On the drinking arm: the operations its drinking clips call.
class DrinkArmEvent : public platform::Behaviour {
 public:
  platform::Ref<Player> player;
  platform::Ref<WeaponController> controller;

  void Start() override;

  /// Hides both guns.
  void bazinga();
  /// Shows the gun in hand again; drinking is over.
  void restore();
  /// Juggernaut's +100 health and maximum; drinking is over.
  void health();
  /// Ends a drink the player's death cut short: the arm stops and goes away, and none of the clip's
  /// later events (the gun's return, Juggernaut's health) comes after a revival that cleared the perks.
  void CutShort();

  const platform::OperationTable* Operations() const override;
};

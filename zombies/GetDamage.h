#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class Collider;
}

class Enemy;
class GrenadeRange;
class Player;
class Shooter;

/// A zombie's hit zone: turns every blow into points, kills and headshots, and calls Enemy::Dead.
class GetDamage : public platform::Behaviour {
 public:
  /// The zombie this zone belongs to.
  platform::Ref<Enemy> en;
  /// The player's record, taken from the zombie at start.
  platform::Ref<Player> player;
  /// The player's held gun, refreshed at each gun and blast settlement.
  platform::Ref<Shooter> sh;
  /// Blood burst copied where a knife strikes.
  platform::Ref<platform::GameObject> blood;
  /// The zone's own collider: a box marks the body zone.
  platform::Ref<platform::Collider> cap;

  /// Finds the zone's collider and the player.
  void Start() override;
  /// Knife and grenade blows arrive through the zone's trigger volume.
  void OnTriggerEnter(platform::Collider& other) override;
  /// Only knives and grenade blasts: the zone's handler ignores every other tag.
  const platform::TagFilter* TriggerTags() const override {
    static const platform::TagFilter tags{"knife", "GrenadeRange"};
    return &tags;
  }

  /// Settles a gun hit: the ray has already taken the health and raised cbody or chead.
  void Tuvak();
  /// Settles a blast: takes the held gun's damage (a third on big zombies) itself.
  void TuvakExplosivo();
  /// A grenade's blast met this zone: settles it when the blast has marked the zombie, otherwise
  /// leaves the zone with the blast until the mark comes (the two contacts arrive in either order).
  void Grenade(GrenadeRange& blast);

  /// Operations that animation events and controls may call by name.
  const platform::OperationTable* Operations() const override;

 private:
  void Ready();
  void RefreshGun();
  void Pay(int amount);
  bool PayHit(int killReward, bool head);
  void Knife(platform::Collider& knifeCollider);
};

#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class Collider;
}

class Enemy;
class Player;
class Shooter;

/// A zombie's hit zone: turns every blow into points, kills and headshots, and calls Enemy::Dead.
class GetDamage : public platform::Behaviour {
 public:
  platform::Ref<Enemy> en;
  platform::Ref<Player> player;
  platform::Ref<Shooter> sh;
  platform::Ref<platform::GameObject> blood;
  platform::Ref<platform::Collider> cap;

  void Start() override;
  /// Knife and grenade blows arrive through the zone's trigger volume.
  void OnTriggerEnter(platform::Collider& other) override;

  /// Settles a gun hit: the ray has already taken the health and raised cbody or chead.
  void Tuvak();
  /// Settles a blast: takes the held gun's damage (a third on big zombies) itself.
  void TuvakExplosivo();

  const platform::OperationTable* Operations() const override;

 private:
  void RefreshGun();
  void Pay(int amount);
  void Knife(platform::Collider& knifeCollider);
  void Grenade(platform::GameObject& blast);
};

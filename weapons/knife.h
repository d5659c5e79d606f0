#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class Animator;
}
class Player;
class WeaponController;

/// The knife: swaps the guns for the knife model for 0.95 s and releases a short hit volume at the
/// stab animation's hit moment.
class knife : public platform::Behaviour {
 public:
  platform::Ref<Player> player;
  platform::Ref<platform::GameObject> cuchillo;
  platform::Ref<platform::Animator> anim;
  platform::Ref<WeaponController> wp;
  /// The hit volume template (tag "knife", trigger collider, rigid body, balaCuchillo).
  platform::Ref<platform::GameObject> bala;
  platform::Ref<platform::GameObject> punto;
  platform::Ref<platform::GameObject> grenade;
  bool contar = false;
  float at = 0.0f;

  void Start() override;
  void FixedUpdate() override;

  /// Knife button: starts a swing.
  void Usar();
  /// The hit moment: releases the hit volume.
  void Disparar();

  const platform::OperationTable* Operations() const override;

 private:
  // Whole physics steps of the swing so far: the 0.95 s test must not drift with float sums.
  int steps_ = 0;
};

#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

class GrenadeScript;
class Player;
class Shooter;

/// The two weapon slots: which is active, the 0.2 s switch, and the buttons routed to the gun in hand.
class WeaponController : public platform::Behaviour {
 public:
  platform::Ref<Shooter> arma1;
  platform::Ref<Shooter> arma2;
  platform::Ref<platform::GameObject> Arma1;
  platform::Ref<platform::GameObject> Arma2;
  bool a1s = false;
  bool a2s = false;
  bool s = false;
  double p = 0.0;
  platform::Ref<GrenadeScript> gs;
  platform::Ref<Player> player;

  void Start() override;
  void FixedUpdate() override;

  void SwitchButton();
  void AutoShootOn();
  void AutoShootOff();
  void AutoAimAndShootOn();
  void AutoAimAndShootOff();
  void reload();
  void aimButton();
  /// Hides both slot objects (a drink is being drunk).
  void bazinga();
  /// Shows the active slot's object again.
  void notBazinga();

  const platform::OperationTable* Operations() const override;

  /// The gun in the active slot, or null.
  Shooter* Active() const;

 private:
  void ShowHud(Shooter* gun);
};

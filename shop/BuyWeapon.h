#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class Button;
class Text;
}  // namespace platform
class Player;
class Shooter;
class WeaponController;

/// A wall weapon (touch): sells one gun into the slot in hand, or a refill of it for half the price
/// when the player already carries it.
class BuyWeapon : public platform::Behaviour {
 public:
  platform::Ref<platform::Text> buy;
  int weaponCost = 0;
  platform::Ref<Player> pl;
  platform::Ref<WeaponController> wp;
  platform::Ref<platform::GameObject> weaponObject;
  platform::Ref<Shooter> sr;
  bool inFrontOfWeapon = false;
  platform::Ref<platform::Button> buyButton;
  platform::AudioClipPtr clip;

  void Start() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  /// Its volume reacts to the player only.
  const platform::TagFilter* TriggerTags() const override {
    static const platform::TagFilter tags{"Player"};
    return &tags;
  }

  /// Buy button.
  void Comprar();

  const platform::OperationTable* Operations() const override;

 private:
  bool ReserveFull() const;
  const std::string& GunName() const;
};

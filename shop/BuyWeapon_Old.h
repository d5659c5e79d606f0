#pragma once
#include "platform/core/Engine.h"

namespace platform {
class Text;
}
class Player;
class Shooter;
class WeaponController;

/// The keyboard wall weapon: F buys the gun into the active slot, T a refill of it.
class BuyWeapon_Old : public platform::Behaviour {
 public:
  platform::Ref<platform::Text> buy;
  int weaponCost = 0;
  platform::Ref<Player> pl;
  platform::Ref<WeaponController> wp;
  platform::Ref<platform::GameObject> weaponObject;
  platform::Ref<Shooter> sr;
  bool isBought = false;

  void Start() override;
  void Update() override;
  void OnTriggerStay(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  /// Its volume reacts to the player only.
  const platform::TagFilter* TriggerTags() const override {
    static const platform::TagFilter tags{"Player"};
    return &tags;
  }

 private:
  std::string BuyPrompt() const;
  bool InSlot() const;
  bool FullInSlot() const;
};

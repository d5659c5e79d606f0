#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class Button;
class Text;
}
class Player;
class Shooter;
class WeaponController;

/// The keyboard wall weapon: F buys the gun into the active slot, T a refill of it (the keys as
/// bound). On a touch screen its button does the same: F before the gun is bought, T after.
class BuyWeapon_Old : public platform::Behaviour {
 public:
  platform::Ref<platform::Text> buy;
  /// Shown beside the prompt while the touch screen is in use (may be empty).
  platform::Ref<platform::Button> buyButton;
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
  /// The button: presses F, or T once the gun is bought, for the next step in the volume.
  void TouchBuy();
  const platform::OperationTable* Operations() const override;
  /// Its volume reacts to the player only.
  const platform::TagFilter* TriggerTags() const override {
    static const platform::TagFilter tags{"Player"};
    return &tags;
  }

 private:
  std::string BuyPrompt() const;
  bool InSlot() const;
  bool FullInSlot() const;
  void ShowButton(bool inVolume);
  bool touchPress_ = false;
};

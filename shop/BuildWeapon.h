#pragma once
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class Button;
class Text;
}  // namespace platform
class Player;
class Shooter;
class WeaponController;

/// The upgrade station: takes the gun in hand for 5000 points and gives back its upgraded version
/// between 4.5 s and 13 s later.
class BuildWeapon : public platform::Behaviour {
 public:
  /// The fixed price, part of the prompt.
  static constexpr int kCost = 5000;

  platform::Ref<Player> player;
  platform::Ref<platform::Text> papText;
  platform::Ref<platform::Button> buildButton;
  platform::Ref<platform::Button> takeButton;
  platform::Ref<WeaponController> weaponController;
  std::vector<platform::Ref<platform::GameObject>> weaponModels;
  float timeToBuild = 0.0f;
  platform::Ref<Shooter> currentWeapon;
  bool operate = false;
  bool inFront = false;

  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  /// Its volume reacts to the player only.
  const platform::TagFilter* TriggerTags() const override {
    static const platform::TagFilter tags{"Player"};
    return &tags;
  }

  /// Build button: hands the gun in hand over.
  void Build();
  /// Take button: the upgraded gun into the slot in hand.
  void Take();

  const platform::OperationTable* Operations() const override;

 private:
  void HideModels();
  void Idle();
};

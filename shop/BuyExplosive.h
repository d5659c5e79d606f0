#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class Button;
class Text;
}  // namespace platform
class GrenadeScript;
class Player;

/// The grenade station: refills the grenade stock to its starting size.
class BuyExplosive : public platform::Behaviour {
 public:
  platform::Ref<platform::Text> buy;
  int GrenadeCost = 0;
  platform::Ref<Player> pl;
  platform::Ref<platform::GameObject> weaponObject;
  bool isBought = false;
  platform::Ref<GrenadeScript> gs;
  platform::Ref<platform::Button> buyButton;
  platform::Ref<platform::Button> grenadeButton;

  void Start() override;
  void OnTriggerStay(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  /// Its volume reacts to the player only.
  const platform::TagFilter* TriggerTags() const override {
    static const platform::TagFilter tags{"Player"};
    return &tags;
  }

  /// Buy button.
  void Comprar();

  const platform::OperationTable* Operations() const override;
};

#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class Button;
class Collider;
}  // namespace platform
class Player;

/// A hidden gift: 10000 spendable points, once.
class messageGift : public platform::Behaviour {
 public:
  platform::Ref<Player> player;
  platform::Ref<platform::Button> button;
  /// The gift's volume, disabled once the gift is taken.
  platform::Ref<platform::Collider> col;

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  /// Gift button: pays the points.
  void getGift();

  const platform::OperationTable* Operations() const override;
};

#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class Animator;
class Button;
class Text;
}  // namespace platform
class Player;

/// A door bought once; a pair (each naming the other) opens together for one payment.
class puerta : public platform::Behaviour {
 public:
  bool isBought = false;
  bool inFrontOfdoor = false;
  platform::Ref<platform::Text> text;
  int costo = 0;
  platform::Ref<Player> player;
  platform::Ref<platform::Animator> anim;
  platform::Ref<platform::Button> buyButton;
  platform::AudioClipPtr clip;
  platform::Ref<puerta> doorReference;

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  /// Its volume reacts to the player only.
  const platform::TagFilter* TriggerTags() const override {
    static const platform::TagFilter tags{"Player"};
    return &tags;
  }

  /// Buy button: pays and opens this door and its pair.
  void Action();
  /// Opens this door unpaid, on behalf of its pair.
  void ActionWithoutCost();

  const platform::OperationTable* Operations() const override;
};

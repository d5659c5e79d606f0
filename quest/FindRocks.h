#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class Button;
class Collider;
class Image;
class Text;
}  // namespace platform
class Player;

/// One of the four rocks of the ritual: the player takes it with the grab button while inside its
/// volume. The first and the fourth pick-up show the quest message for 5 s.
class FindRocks : public platform::Behaviour {
 public:
  platform::Ref<Player> player;
  platform::Ref<platform::Button> GrabButton;
  platform::Ref<platform::Collider> collider;
  bool firstRock = false;
  platform::Ref<platform::Text> RockText;
  /// The carried-rock counter, "n/4".
  platform::Ref<platform::Text> ct;
  float time = 0.0f;
  platform::Ref<platform::GameObject> rock;
  platform::Ref<platform::Image> image;

  void FixedUpdate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  /// Its volume reacts to the player only.
  const platform::TagFilter* TriggerTags() const override {
    static const platform::TagFilter tags{"Player"};
    return &tags;
  }

  /// Grab button: takes the rock when the player stands at it.
  void grabRock();

  const platform::OperationTable* Operations() const override;
};

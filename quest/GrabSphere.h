#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class Button;
class Collider;
}  // namespace platform
class DoNotTouch;
class Player;

/// The sphere's pick-up volume; it follows the sphere wherever it rolls.
class GrabSphere : public platform::Behaviour {
 public:
  platform::Ref<Player> player;
  platform::Ref<platform::Button> GrabButton;
  platform::Ref<platform::Collider> collider;
  platform::Ref<platform::GameObject> sphere;
  platform::Ref<DoNotTouch> dnt;

  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  /// Its volume reacts to the player only.
  const platform::TagFilter* TriggerTags() const override {
    static const platform::TagFilter tags{"Player"};
    return &tags;
  }

  /// Grab button: the player takes the sphere, which the guard notices.
  void grabSphere();

  const platform::OperationTable* Operations() const override;
};

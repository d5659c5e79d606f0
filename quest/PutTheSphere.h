#pragma once
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class Animation;
class Button;
class Text;
}  // namespace platform
class Player;
class PutTheRock;

/// The ritual's pedestal: the sphere goes on it, and with the four slots filled the ritual starts
/// (the clip "RitualAnimation").
class PutTheSphere : public platform::Behaviour {
 public:
  platform::Ref<Player> player;
  platform::Ref<platform::Button> PutButton;
  platform::Ref<platform::Text> PutText;
  /// The sphere model shown once the sphere is placed.
  platform::Ref<platform::GameObject> putRock;
  bool PutSphere = false;
  platform::Ref<platform::Button> RitualButton;
  std::vector<platform::Ref<PutTheRock>> putTheRocks;
  platform::Ref<platform::Animation> StartAnimation;
  /// Filled slots.
  int rocks = 0;
  bool ritual = false;

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  /// Its volume reacts to the player only.
  const platform::TagFilter* TriggerTags() const override {
    static const platform::TagFilter tags{"Player"};
    return &tags;
  }

  /// Put button: places the carried sphere.
  void PutRock();
  /// Ritual button: starts the ritual.
  void StartRitual();

  const platform::OperationTable* Operations() const override;
};

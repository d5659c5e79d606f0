#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform
class Player;
class PutTheSphere;

/// One of the four rock slots at the ritual site: a carried rock goes in with the put button.
class PutTheRock : public platform::Behaviour {
 public:
  platform::Ref<Player> player;
  platform::Ref<platform::Button> PutButton;
  platform::Ref<platform::Text> PutText;
  /// The carried-rock counter, "n/4".
  platform::Ref<platform::Text> ct;
  /// The rock model shown once the slot is filled.
  platform::Ref<platform::GameObject> putRock;
  bool PutRockBool = false;
  platform::Ref<PutTheSphere> putSphere;
  platform::Ref<platform::Image> rockImage;

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  /// Its volume reacts to the player only.
  const platform::TagFilter* TriggerTags() const override {
    static const platform::TagFilter tags{"Player"};
    return &tags;
  }

  /// Put button: places one carried rock in the slot.
  void PutRock();

  const platform::OperationTable* Operations() const override;
};

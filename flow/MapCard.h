#pragma once
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Color.h"

namespace platform {
class Image;
}
class Menu;

/// A map's card in the menu's level choice: lights its frame while the menu's chosen scene is its
/// map, so the player sees which map PLAY will load.
class MapCard : public platform::Behaviour {
 public:
  /// The map's scene name, as the menu's SceneName holds it.
  std::string sceneName;
  platform::Ref<Menu> menu;
  /// The frame around the card.
  platform::Ref<platform::Image> frame;
  platform::Color chosenColor{0.95f, 0.8f, 0.3f, 1.0f};
  platform::Color otherColor{0.1f, 0.08f, 0.08f, 1.0f};

  /// Whether the card's map is the one chosen.
  bool IsChosen() const;
  void LateUpdate() override;
};

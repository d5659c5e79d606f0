#pragma once
#include <string>

#include "platform/core/Engine.h"

namespace platform {
class Text;
}
class death_cam;

/// The game-over card on the death camera: once the death is permanent, under the statistics panel,
/// the round reached and the time survived, and the way back to the menu. Both figures are taken at
/// the death.
class GameOverCard : public platform::Behaviour {
 public:
  /// The death camera whose death this is.
  platform::Ref<death_cam> cam;
  /// The card, shown while the death is permanent.
  platform::Ref<platform::GameObject> card;
  platform::Ref<platform::Text> roundText;
  platform::Ref<platform::Text> timeText;
  /// The round the game had reached, and the seconds of game time since the map started.
  int round = 0;
  double survived = 0.0;

  void Start() override;
  void Update() override;
};

/// Seconds as minutes and seconds ("4:07"; whole seconds, rounded down).
std::string MinutesAndSeconds(double seconds);

#pragma once
#include "platform/core/Engine.h"

class PauseMenu;

/// The desktop keys of the pause menu: Esc or the pause key (P unless rebound), or a game
/// controller's Start or pause button, pauses; a second press continues.
class PauseKeys : public platform::Behaviour {
 public:
  /// The pause menu; found on the same object when left empty.
  platform::Ref<PauseMenu> menu;

  void Start() override;
  void Update() override;
};

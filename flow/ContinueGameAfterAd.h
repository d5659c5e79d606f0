#pragma once
#include "platform/core/Engine.h"

/// Puts the game back at normal speed a moment after an advert: from 0.2 s after it started, on
/// every frame while it is active.
class ContinueGameAfterAd : public platform::Behaviour {
 public:
  /// Seconds since the component started (game time: it stands still while the game is frozen).
  float time = 0.0f;

  void Update() override;
};

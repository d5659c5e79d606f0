#pragma once
#include "platform/core/Component.h"

namespace platform {

/// Marks a panel that takes clicks (an offer, an advert card, a game-over card): while its object is
/// active and the component enabled, the application wants the pointer free, so a desktop front end
/// lets go of a mouse it holds for looking (Application::WantsCursor).
class CursorWanted final : public Behaviour {
 public:
  void OnEnable() override;
};

}  // namespace platform

#pragma once
#include <cstdint>

#include "platform/core/Component.h"

namespace platform {

/// Base of the UI components the UI system looks for while it lays out and hit-tests, so one cast
/// per component tells what it is.
class UIElement : public Component {
 public:
  enum Role : std::uint8_t { kRect = 1, kGraphic = 2, kReceiver = 4 };
  /// Which of the roles this component plays.
  virtual std::uint8_t Roles() const = 0;
};

}  // namespace platform

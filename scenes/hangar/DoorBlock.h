#pragma once
#include "platform/core/Engine.h"

namespace scenes {

/// Marks the blocking panel of a doorway that a bought door will open: the scene checker counts
/// these open when it asks whether every area can be reached.
class DoorBlock : public platform::Behaviour {
 public:
  /// The area the doorway leads into (the map's area index).
  int area = 0;
};

}  // namespace scenes

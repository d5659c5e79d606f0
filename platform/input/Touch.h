#pragma once
#include "platform/math/Vector2.h"

namespace platform {

/// Where a touch is in its life during the current frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen this frame. Positions are pixels from the screen's lower-left corner, y up.
struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;
  /// Change of position since the last frame (zero in the frame the touch began).
  Vector2 deltaPosition;
};

}  // namespace platform

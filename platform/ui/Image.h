#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

/// A coloured rectangle, optionally showing a named sprite or shape ("" is a plain rectangle; the
/// desktop front end draws "circle", "ring", "joystick", "crosshair", "rounded", "button", "skull",
/// "triangle", "hitmarker" and "arc0" to "arc7" (eighths of a ring, clockwise from the top), and a
/// plain rectangle for any other name).
class Image : public Graphic {
 public:
  Image() : Graphic(GraphicKind::Image) {}
  std::string sprite;
  /// Fraction of the image shown, filling from the left (timers, bars).
  float fillAmount = 1.0f;
};

}  // namespace platform

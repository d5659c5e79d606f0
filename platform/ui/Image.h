#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

/// A coloured rectangle, optionally showing a named sprite or shape ("" is a plain rectangle; the
/// front end knows names such as "circle", "joystick", "crosshair", "skull").
class Image : public Graphic {
 public:
  Image() : Graphic(GraphicKind::Image) {}
  std::string sprite;
  /// Fraction of the image shown, filling from the left (timers, bars).
  float fillAmount = 1.0f;
};

}  // namespace platform

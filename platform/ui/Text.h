#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

/// Where text sits in its rectangle.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

/// A HUD text. Unlike images, texts take no pointer hits by default, so labels never block buttons.
class Text : public Graphic {
 public:
  Text() : Graphic(GraphicKind::Text, false) {}

  std::string text;
  /// Height in canvas units.
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// A dark rim drawn round every glyph so the text reads on any background (alpha 0: none).
  Color outline{0.0f, 0.0f, 0.0f, 0.85f};
};

}  // namespace platform

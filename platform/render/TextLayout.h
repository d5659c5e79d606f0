#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"

namespace platform {

/// Font measures for a font size of 1 pixel; the layout scales them by the font size.
struct FontMetrics {
  /// Height above the baseline (positive).
  float ascent = 0.8f;
  /// Depth below the baseline (positive).
  float descent = 0.2f;
  /// Baseline-to-baseline distance.
  float lineHeight = 1.15f;
  /// Horizontal advance of a code point.
  std::function<float(char32_t)> advance;
};

/// One glyph's pen position: the left end of its baseline, in pixels from the lower left (y up).
struct GlyphPlacement {
  /// The character.
  char32_t codepoint;
  /// Pen position, pixels.
  float x, y;
};

/// Code points of UTF-8 text; malformed bytes read as U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);

/// Places text in a screen rectangle: lines break at '\n' and, with wrap, at spaces before they
/// overflow the width (a word longer than the width stays whole); lines are aligned by the anchor.
void LayoutText(std::string_view text, const Rect& rect, float fontSize, TextAnchor anchor, const FontMetrics& font,
                bool wrap, std::vector<GlyphPlacement>& out);

}  // namespace platform

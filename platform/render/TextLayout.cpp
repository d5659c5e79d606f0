/*
 * Turns UTF-8 text into positioned glyphs inside a rectangle. LayoutText decodes the bytes to code
 * points, splits them into measured lines, then places each line by the anchor, since alignment
 * needs the line widths and line count first. The y axis points up, so later lines get smaller
 * baselines.
 */
#include "platform/render/TextLayout.h"

#include <cstdint>

namespace platform {

std::vector<char32_t> DecodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n;) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t extra = 0;
    char32_t cp = c;
    if (c >= 0x80) {
      if ((c & 0xE0) == 0xC0) {
        extra = 1, cp = c & 0x1F;
      } else if ((c & 0xF0) == 0xE0) {
        extra = 2, cp = c & 0x0F;
      } else if ((c & 0xF8) == 0xF0) {
        extra = 3, cp = c & 0x07;
      } else {
        // Marks a byte that cannot start a sequence.
        extra = SIZE_MAX;
      }
    }
    // The marker is tested first, because adding it to i would wrap around.
    bool ok = extra != SIZE_MAX && i + extra < n;
    for (std::size_t k = 1; ok && k <= extra; ++k) {
      unsigned char next = static_cast<unsigned char>(s[i + k]);
      ok = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Only one byte is consumed on failure, so decoding resumes at the next one: E2 82 41 yields
    // two replacement characters, then 'A'.
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

void LayoutText(std::string_view text, const Rect& rect, float size, TextAnchor anchor, const FontMetrics& font,
                bool wrap, std::vector<GlyphPlacement>& out) {
  out.clear();
  std::vector<char32_t> cps = DecodeUtf8(text);
  auto adv = [&](char32_t c) { return font.advance ? font.advance(c) * size : size * 0.5f; };

  // Break into lines of [begin, end) code point ranges with their widths.
  struct Line {
    std::size_t begin, end;
    float width;
  };
  std::vector<Line> lines;
  std::size_t start = 0;
  // The <= gives empty text and a trailing newline an empty line, so lines.size() - 1 below cannot
  // underflow.
  while (start <= cps.size()) {
    std::size_t end = start;
    float width = 0.0f;
    std::size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0.0f;
    while (end < cps.size() && cps[end] != U'\n') {
      float w = adv(cps[end]);
      // A word without an earlier space on its line is left to overflow. With advances of 5 and
      // width 30, "abc defg" breaks at 'f' into "abc" (width 15) and "defg", which is measured
      // afresh.
      if (wrap && width + w > rect.width && end > start && cps[end] != U' ' && lastSpace != SIZE_MAX) {
        // Break at the last space: the space itself is dropped.
        lines.push_back({start, lastSpace, widthAtSpace});
        start = lastSpace + 1;
        end = start;
        width = 0.0f;
        lastSpace = SIZE_MAX;
        continue;
      }
      if (cps[end] == U' ') {
        lastSpace = end;
        // Taken before the space is added, so the dropped space does not shift centred or
        // right-aligned lines.
        widthAtSpace = width;
      }
      width += w;
      ++end;
    }
    lines.push_back({start, end, width});
    if (end >= cps.size()) break;
    start = end + 1;
  }

  int col = static_cast<int>(anchor) % 3;  // left, centre, right
  int row = static_cast<int>(anchor) / 3;  // upper, middle, lower
  float lineH = font.lineHeight * size;
  float block = font.ascent * size + font.descent * size + lineH * static_cast<float>(lines.size() - 1);
  float top = row == 0 ? rect.y + rect.height
              : row == 1 ? rect.y + rect.height * 0.5f + block * 0.5f
                         : rect.y + block;
  float baseline = top - font.ascent * size;
  for (const Line& l : lines) {
    float x = col == 0 ? rect.x : col == 1 ? rect.x + (rect.width - l.width) * 0.5f : rect.x + rect.width - l.width;
    for (std::size_t i = l.begin; i < l.end; ++i) {
      // Spaces emit no glyph but still advance x.
      if (cps[i] != U' ') out.push_back({cps[i], x, baseline});
      x += adv(cps[i]);
    }
    baseline -= lineH;
  }
}

}  // namespace platform

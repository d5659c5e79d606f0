/*
 * Tests the two stages of text layout: decoding UTF-8 into code points and placing glyphs inside a
 * rectangle. A made-up font with equal advances makes the expected positions simple sums.
 * Coordinates grow upwards, so the first line has the largest y.
 */
#include <gtest/gtest.h>

#include "platform/render/TextLayout.h"

using namespace platform;

namespace {

// Every glyph 0.5 wide: easy widths to reason about.
FontMetrics Mono() {
  FontMetrics f;
  f.ascent = 0.8f;
  f.descent = 0.2f;
  f.lineHeight = 1.0f;
  f.advance = [](char32_t) { return 0.5f; };
  return f;
}

// Turns placements back into readable text, with a bar wherever the baseline changes. Spaces get
// no placement and so vanish from the result. The cast to char limits this helper to ASCII input.
std::string Lines(const std::vector<GlyphPlacement>& g) {
  std::string s;
  for (std::size_t i = 0; i < g.size(); ++i) {
    if (i > 0 && g[i].y != g[i - 1].y) s += '|';
    s += static_cast<char>(g[i].codepoint);
  }
  return s;
}

}  // namespace

TEST(TextLayout, DecodesUtf8AndReplacesBrokenBytes) {
  EXPECT_EQ(DecodeUtf8("\xC2\xA1TODOS"), (std::vector<char32_t>{0xA1, 'T', 'O', 'D', 'O', 'S'}));
  EXPECT_EQ(DecodeUtf8("a\xC3\xB1o"), (std::vector<char32_t>{'a', 0xF1, 'o'}));
  EXPECT_EQ(DecodeUtf8("\xE2\x82\xAC"), (std::vector<char32_t>{0x20AC}));
  EXPECT_EQ(DecodeUtf8("x\xC3"), (std::vector<char32_t>{'x', 0xFFFD})) << "truncated sequence";
  // The literal is split because 'a' is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(DecodeUtf8("\xFF" "a"), (std::vector<char32_t>{0xFFFD, 'a'}));
}

TEST(TextLayout, WrapsAtSpacesAndBreaksAtNewlines) {
  std::vector<GlyphPlacement> g;
  // Width 50 at size 20 holds five glyphs of 10 pixels.
  Rect r{0, 0, 50, 100};
  LayoutText("ab cd efghij\nk", r, 20, TextAnchor::UpperLeft, Mono(), true, g);
  EXPECT_EQ(Lines(g), "abcd|efghij|k") << "the long word overflows whole; the newline always breaks";
  LayoutText("ab cd efghij", r, 20, TextAnchor::UpperLeft, Mono(), false, g);
  EXPECT_EQ(Lines(g), "abcdefghij") << "no wrapping";
  ASSERT_EQ(g.size(), 10u);
  // Glyph 2 is 'c', placed after 'a', 'b' and the space: 3 * 10 = 30.
  EXPECT_FLOAT_EQ(g[2].x, 30.0f) << "the space still advances";
}

TEST(TextLayout, AnchorsPlaceTheBlock) {
  std::vector<GlyphPlacement> g;
  Rect r{100, 200, 100, 60};
  struct Case {
    TextAnchor anchor;
    float firstX, baseline;
  };
  // "abcd" is 40 wide, one line of 20 (ascent 16, descent 4).
  const Case cases[] = {
      {TextAnchor::UpperLeft, 100, 260 - 16},
      {TextAnchor::MiddleCenter, 130, 230 + 10 - 16},
      {TextAnchor::LowerRight, 160, 200 + 4},
  };
  // UpperLeft starts from the top edge, 200 + 60 = 260, and drops by the ascent. LowerRight sits
  // one descent above 200 and starts at 200 - 40 = 160.
  for (const Case& c : cases) {
    LayoutText("abcd", r, 20, c.anchor, Mono(), true, g);
    ASSERT_EQ(g.size(), 4u);
    EXPECT_FLOAT_EQ(g[0].x, c.firstX) << static_cast<int>(c.anchor);
    EXPECT_FLOAT_EQ(g[0].y, c.baseline) << static_cast<int>(c.anchor);
  }
  LayoutText("ab\ncd", r, 20, TextAnchor::LowerLeft, Mono(), true, g);
  EXPECT_FLOAT_EQ(g.back().y, 204.0f) << "the last line sits on the bottom";
  EXPECT_FLOAT_EQ(g.front().y, 224.0f);
}

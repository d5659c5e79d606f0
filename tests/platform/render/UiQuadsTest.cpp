#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/render/UiQuads.h"

using namespace platform;

namespace {

// An atlas of printable ASCII with glyphs of their own width each, so that a changed text moves quads.
UiAtlas TestAtlas() {
  UiAtlas a;
  a.bakeSize = 10.0f;
  for (char32_t c = 33; c < 127; ++c) {
    const float w = 3.0f + static_cast<float>(c % 5);
    const float u = static_cast<float>(c) / 128.0f;
    a.glyphs[c] = {0.0f, -7.0f, w, 2.0f, {u, 0.1f, u + 0.005f, 0.0f}, w + 1.0f};
  }
  a.glyphs[U' '] = {0, 0, 0, 0, {}, 4.0f};
  a.metrics.advance = [g = &a.glyphs](char32_t c) {
    auto it = g->find(c);
    return (it == g->end() ? g->at(U'?') : it->second).advance / 10.0f;
  };
  a.sprites["circle"] = {0.5f, 0.9f, 0.6f, 0.8f};
  a.white = {0.95f, 0.95f, 0.95f, 0.95f};
  return a;
}

UIDrawItem TextItem(const std::string& s, float x, float y) {
  UIDrawItem t;
  t.kind = UIDrawItem::Kind::Text;
  t.text = s;
  t.rect = {x, y, 300, 40};
  t.fontSize = 20;
  t.outline = {0, 0, 0, 0.85f};
  return t;
}

UIDrawItem ImageItem(const std::string& sprite, float x) {
  UIDrawItem i;
  i.sprite = sprite;
  i.rect = {x, 10, 50, 50};
  return i;
}

bool IsPicture(const std::string& s) { return s == "map card"; }

std::vector<float> Vertices(const UiQuads& q) {
  std::vector<float> out;
  for (const UiQuads::Piece& p : q.Pieces()) out.insert(out.end(), p.data, p.data + p.floats);
  EXPECT_EQ(out.size(), q.VertexCount() * UiQuads::kFloatsPerVertex);
  return out;
}

bool SameQuads(const UiQuads& a, const UiQuads& b) {
  if (Vertices(a) != Vertices(b) || a.Runs().size() != b.Runs().size()) return false;
  for (std::size_t i = 0; i < a.Runs().size(); ++i)
    if (a.Runs()[i].first != b.Runs()[i].first || a.Runs()[i].count != b.Runs()[i].count ||
        a.Runs()[i].item != b.Runs()[i].item)
      return false;
  return true;
}

}  // namespace

// A text's glyphs go out nine times with a rim (eight offset stamps, then the text), once without;
// a picture is a run of its own between atlas runs.
TEST(UiQuads, RimsStampEachGlyphNineTimesAndPicturesBreakTheRuns) {
  const UiAtlas atlas = TestAtlas();
  UiQuads q;
  std::vector<UIDrawItem> items = {TextItem("Hi y", 0, 0)};
  q.Build(items, atlas, IsPicture);
  EXPECT_EQ(Vertices(q).size(), 3u * 9u * 6u * UiQuads::kFloatsPerVertex) << "three glyphs, the space draws none";
  items[0].outline.a = 0.0f;
  q.Build(items, atlas, IsPicture);
  EXPECT_EQ(Vertices(q).size(), 3u * 6u * UiQuads::kFloatsPerVertex);

  items = {ImageItem("", 0), ImageItem("map card", 60), ImageItem("circle", 120), TextItem("x", 0, 0)};
  q.Build(items, atlas, IsPicture);
  ASSERT_EQ(q.Runs().size(), 3u);
  EXPECT_EQ(q.Runs()[0].item, UiQuads::kAtlas);
  EXPECT_EQ(q.Runs()[0].count, 6u);
  EXPECT_EQ(q.Runs()[1].item, 1u);
  EXPECT_EQ(q.Runs()[1].first, 6u);
  EXPECT_EQ(q.Runs()[2].count, 6u + 9u * 6u);
}

// Texts are kept laid out from build to build: whatever changes, a kept build makes the quads a
// fresh one makes, and a build where no text changed lays out none.
TEST(UiQuads, KeptTextsFollowEveryChangeAsFreshOnes) {
  const UiAtlas atlas = TestAtlas();
  std::vector<UIDrawItem> items = {ImageItem("circle", 0), TextItem("Zombies left: 6", 10, 600), ImageItem("map card", 70),
                                   TextItem("500", 1100, 650), TextItem("FPS: 30", 600, 560)};
  const std::function<void()> changes[] = {
      [&] { items[1].text = "Zombies left: 5"; },
      [&] { items[3].rect.x += 1.0f; },
      [&] { items[4].rect.width = 40.0f; },  // wraps at the space
      [&] { items[4].fontSize = 28; },
      [&] { items[4].alignment = TextAnchor::MiddleCenter; },
      [&] { items[1].color = {1, 0, 0, 1}; },
      [&] { items[1].outline = {0.2f, 0.2f, 0.2f, 0.85f}; },
      [&] { items[1].outline.a = 0.0f; },
      [&] { items[3].color.a = 0.0f; },  // faded out: not drawn
      [&] { items[3].color.a = 0.5f; },
      [&] { items.erase(items.begin() + 1); },  // a text goes: the later ones take its place
      [&] { items.insert(items.begin(), TextItem("new", 0, 0)); },
      [&] { items[0].text.clear(); },
      [&] { items[0].text = "back"; },
      [&] { items[1] = ImageItem("", 5); },
      [&] { items.push_back(TextItem("\xC3\xB1" "and\xC3\xBA ~", 40, 40)); },
  };
  UiQuads kept;
  kept.Build(items, atlas, IsPicture);
  for (std::size_t c = 0; c < std::size(changes); ++c) {
    SCOPED_TRACE(c);
    const std::uint64_t before = kept.TextsLaidOut();
    kept.Build(items, atlas, IsPicture);
    EXPECT_EQ(kept.TextsLaidOut(), before) << "nothing changed";
    const std::vector<float> unchanged = Vertices(kept);
    changes[c]();
    kept.Build(items, atlas, IsPicture);
    UiQuads fresh;
    fresh.Build(items, atlas, IsPicture);
    EXPECT_TRUE(SameQuads(kept, fresh));
    EXPECT_NE(Vertices(kept), unchanged) << "the case must change some quad";
  }
}

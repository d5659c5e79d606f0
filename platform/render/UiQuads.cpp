/*
 * Turns UI draw items into triangle corners in drawing order. Corners of images and pictures
 * gather in images_, those of each text in its own kept slot, and Append notes where each stretch
 * lies. Runs are cut apart from that, by corner counts, wherever a picture interrupts the atlas,
 * so one run can span several pieces. Begin must come first and End last, because pointers into
 * the storage are taken only once it has stopped growing.
 */
#include "platform/render/UiQuads.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

void Quad(std::vector<float>& out, float x0, float y0, float x1, float y1, UvRect uv, const Color& c) {
  // Two triangles share the diagonal from (x0, y0) to (x1, y1), six corners in all.
  const float v[6][4] = {{x0, y0, uv.u0, uv.v0}, {x1, y0, uv.u1, uv.v0}, {x1, y1, uv.u1, uv.v1},
                         {x0, y0, uv.u0, uv.v0}, {x1, y1, uv.u1, uv.v1}, {x0, y1, uv.u0, uv.v1}};
  float corners[6][UiQuads::kFloatsPerVertex];
  for (int i = 0; i < 6; ++i) {
    const float rest[UiQuads::kFloatsPerVertex] = {v[i][0], v[i][1], v[i][2], v[i][3], c.r, c.g, c.b, c.a};
    std::copy(rest, rest + UiQuads::kFloatsPerVertex, corners[i]);
  }
  out.insert(out.end(), &corners[0][0], &corners[0][0] + sizeof corners / sizeof(float));
}

// Floats are compared exactly, and the string last, so it is read only when everything else
// matches.
bool SameText(const UIDrawItem& it, const std::string& text, const Rect& rect, int fontSize, TextAnchor alignment,
              const Color& color, const Color& outline) {
  return it.fontSize == fontSize && it.alignment == alignment && it.rect.x == rect.x && it.rect.y == rect.y &&
         it.rect.width == rect.width && it.rect.height == rect.height && it.color.r == color.r &&
         it.color.g == color.g && it.color.b == color.b && it.color.a == color.a && it.outline.r == outline.r &&
         it.outline.g == outline.g && it.outline.b == outline.b && it.outline.a == outline.a && it.text == text;
}

}  // namespace

void UiQuads::Begin(const UiAtlas& atlas) {
  // Kept quads carry texture coordinates of the atlas they were laid out with, so an atlas at
  // another address drops them.
  if (atlas_ != &atlas) texts_.clear();
  atlas_ = &atlas;
  images_.clear();
  parts_.clear();
  runs_.clear();
  vertexCount_ = 0;
  runStart_ = 0;
  textAt_ = 0;
}

void UiQuads::Append(std::size_t text, std::size_t offset, std::size_t floats) {
  if (floats == 0) return;
  // Image after image grows one piece.
  if (!parts_.empty() && text == kAtlas && parts_.back().text == kAtlas &&
      parts_.back().offset + parts_.back().floats == offset)
    parts_.back().floats += floats;
  else
    parts_.push_back({text, offset, floats});
  vertexCount_ += floats / kFloatsPerVertex;
}

// Closes the open stretch of atlas corners; an empty stretch adds no run.
void UiQuads::EndRun() {
  if (vertexCount_ > runStart_) runs_.push_back({runStart_, vertexCount_ - runStart_, kAtlas});
  runStart_ = vertexCount_;
}

void UiQuads::End() {
  EndRun();
  // Storage moves no more: the pieces can point into it.
  pieces_.clear();
  for (const Part& p : parts_)
    pieces_.push_back({(p.text == kAtlas ? images_.data() : texts_[p.text].vertices.data()) + p.offset, p.floats});
}

void UiQuads::AddImage(const UIDrawItem& it, const UiAtlas& atlas) {
  UvRect uv = atlas.white;
  if (!it.sprite.empty())
    if (auto s = atlas.sprites.find(it.sprite); s != atlas.sprites.end()) uv = s->second;
  const float fill = std::clamp(it.fillAmount, 0.0f, 1.0f);
  if (fill <= 0.0f) return;
  // The texture is cropped along with the rectangle, not squeezed: a fill of 0.25 on a 200 pixel
  // width draws 50 pixels with the left quarter of the sprite.
  uv.u1 = uv.u0 + (uv.u1 - uv.u0) * fill;
  const std::size_t at = images_.size();
  Quad(images_, it.rect.x, it.rect.y, it.rect.x + it.rect.width * fill, it.rect.y + it.rect.height, uv, it.color);
  Append(kAtlas, at, images_.size() - at);
}

void UiQuads::AddPicture(const UIDrawItem& it, std::size_t item) {
  // A picture breaks the run of atlas quads: what came before is drawn first, so the order back to
  // front holds.
  EndRun();
  const std::size_t at = images_.size();
  // Here v is 1 at the lower edge and 0 at the upper.
  Quad(images_, it.rect.x, it.rect.y, it.rect.x + it.rect.width, it.rect.y + it.rect.height, {0, 1, 1, 0}, it.color);
  Append(kAtlas, at, images_.size() - at);
  // EndRun left runStart_ at the picture's first corner, and its quad has 6.
  runs_.push_back({runStart_, 6, item});
  runStart_ = vertexCount_;
}

void UiQuads::AddText(const UIDrawItem& it, const UiAtlas& atlas) {
  if (textAt_ == texts_.size()) texts_.emplace_back();
  const std::size_t index = textAt_++;
  KeptText& kept = texts_[index];
  // Kept quads go by place among the texts: a text that comes or goes costs the later ones one
  // lay-out each.
  if (!kept.valid || !SameText(it, kept.text, kept.rect, kept.fontSize, kept.alignment, kept.color, kept.outline)) {
    ++textsLaidOut_;
    kept.valid = true;
    kept.text = it.text;
    kept.rect = it.rect;
    kept.fontSize = it.fontSize;
    kept.alignment = it.alignment;
    kept.color = it.color;
    kept.outline = it.outline;
    kept.vertices.clear();
    const float size = static_cast<float>(std::max(it.fontSize, 1));
    LayoutText(it.text, it.rect, size, it.alignment, atlas.metrics, true, placed_);
    // Scales baked measures to the drawn size: 24 pixels from a bake of 48 gives 0.5.
    const float k = size / atlas.bakeSize;
    // The rim first: the glyphs stamped in the outline colour a little off in eight directions.
    const float w = std::max(1.0f, std::round(size / 18.0f));
    // The last offset is zero: pass 8 draws the glyphs themselves over the rim, and is the only
    // pass when the outline is fully transparent.
    const float offsets[9][2] = {{-w, 0}, {w, 0}, {0, -w}, {0, w}, {-w, -w}, {w, -w}, {-w, w}, {w, w}, {0, 0}};
    const bool rim = it.outline.a > 0.0f;
    // Looked up for every lay-out, so at() throws without '?' even if no glyph is unknown.
    const AtlasGlyph& unknown = atlas.glyphs.at(U'?');
    for (int pass = rim ? 0 : 8; pass < 9; ++pass) {
      const float dx = offsets[pass][0], dy = offsets[pass][1];
      const Color& c = pass == 8 ? it.color : it.outline;
      for (const GlyphPlacement& g : placed_) {
        auto found = atlas.glyphs.find(g.codepoint);
        const AtlasGlyph& q = found == atlas.glyphs.end() ? unknown : found->second;
        // Baked quads run y down from the baseline; the UI runs y up.
        Quad(kept.vertices, g.x + q.x0 * k + dx, g.y - q.y1 * k + dy, g.x + q.x1 * k + dx, g.y - q.y0 * k + dy, q.uv, c);
      }
    }
  }
  // An empty text adds no part but still uses up its slot, so later texts keep their places.
  Append(index, 0, kept.vertices.size());
}

}  // namespace platform

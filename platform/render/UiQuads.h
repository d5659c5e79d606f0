#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/TextLayout.h"
#include "platform/ui/UISystem.h"

namespace platform {

/// A rectangle of an atlas texture, in texture coordinates.
struct UvRect {
  float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
};

/// A glyph baked into an atlas: its quad at the baked size (y down from the baseline), its place in
/// the atlas and its advance at the baked size.
struct AtlasGlyph {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  UvRect uv;
  float advance = 0.0f;
};

/// What the UI's quads are cut from: one texture holding a font baked at one size and named shapes.
struct UiAtlas {
  float bakeSize = 48.0f;
  /// The font's measures for a size of 1 pixel.
  FontMetrics metrics;
  /// The baked glyphs; '?' stands for any the font lacks, so it must be there.
  std::unordered_map<char32_t, AtlasGlyph> glyphs;
  std::unordered_map<std::string, UvRect> sprites;
  /// Where a plain rectangle samples.
  UvRect white;
};

/// The UI's draw list as coloured, textured triangles, back to front, in runs that each draw with one
/// texture: the atlas, or a picture of an image's own. A text's glyphs, with its rim stamped round
/// them in eight directions, are kept from build to build while the text, its rectangle, size,
/// alignment and colours stay the same, so an unchanged HUD lays out no text; the corners come as
/// pieces in drawing order, a kept text's straight from where it is kept, never copied.
class UiQuads {
 public:
  /// Floats per corner: x, y (pixels, y up), u, v, r, g, b, a.
  static constexpr std::size_t kFloatsPerVertex = 8;
  /// Marks a run drawn from the atlas.
  static constexpr std::size_t kAtlas = ~std::size_t{0};

  /// Corners [first, first + count), counted over all pieces, drawn with one texture: the atlas, or
  /// the picture named by the sprite of items[item].
  struct Run {
    std::size_t first = 0, count = 0;
    std::size_t item = kAtlas;
  };
  /// Consecutive corners' floats, valid until the next build.
  struct Piece {
    const float* data = nullptr;
    std::size_t floats = 0;
  };

  /// Cuts the items into quads; an image whose sprite `isPicture` names is drawn from its picture.
  /// The atlas must outlive the kept texts (another atlas drops them).
  template <class IsPicture>
  void Build(const std::vector<UIDrawItem>& items, const UiAtlas& atlas, IsPicture&& isPicture);

  /// The corners, piece after piece.
  const std::vector<Piece>& Pieces() const { return pieces_; }
  /// Corners over all pieces.
  std::size_t VertexCount() const { return vertexCount_; }
  const std::vector<Run>& Runs() const { return runs_; }
  /// Texts laid out afresh over all builds (kept ones not counted).
  std::uint64_t TextsLaidOut() const { return textsLaidOut_; }

 private:
  struct KeptText {
    bool valid = false;
    std::string text;
    Rect rect;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color color, outline;
    std::vector<float> vertices;
  };
  void Begin(const UiAtlas& atlas);
  void AddImage(const UIDrawItem& it, const UiAtlas& atlas);
  void AddPicture(const UIDrawItem& it, std::size_t item);
  void AddText(const UIDrawItem& it, const UiAtlas& atlas);
  void End();
  void EndRun();

  // Where each piece's floats are: in the images' own list, or in a kept text.
  struct Part {
    std::size_t text;  // kAtlas for the images' list
    std::size_t offset, floats;
  };
  void Append(std::size_t text, std::size_t offset, std::size_t floats);

  std::vector<float> images_;
  std::vector<Part> parts_;
  std::vector<Piece> pieces_;
  std::size_t vertexCount_ = 0;
  std::vector<Run> runs_;
  std::size_t runStart_ = 0;
  std::vector<KeptText> texts_;
  std::size_t textAt_ = 0;
  const UiAtlas* atlas_ = nullptr;
  std::vector<GlyphPlacement> placed_;
  std::uint64_t textsLaidOut_ = 0;
};

template <class IsPicture>
void UiQuads::Build(const std::vector<UIDrawItem>& items, const UiAtlas& atlas, IsPicture&& isPicture) {
  Begin(atlas);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const UIDrawItem& it = items[i];
    if (it.color.a <= 0.0f) continue;
    if (it.kind == UIDrawItem::Kind::Text) AddText(it, atlas);
    else if (!it.sprite.empty() && isPicture(it.sprite)) AddPicture(it, i);
    else AddImage(it, atlas);
  }
  End();
}

}  // namespace platform

/*
 * Bakes font glyphs and procedurally drawn sprite shapes into one single-channel atlas, then draws
 * the UI item list as textured triangles. Init fills pixels_ on the CPU, records where everything
 * landed in shapes_, uploads the pixels and builds the program and vertex layout. Draw lets quads_
 * turn the items into vertices and runs using shapes_, then issues one draw call per run, with
 * either the atlas or a picture from pictures_ bound. Init must succeed before Draw, and the
 * methods that touch GL need a current context.
 */
#include "app/desktop/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

#include "app/desktop/Shaders.h"

using namespace zgl;

namespace app {

namespace {

constexpr int kAtlas = 1024;
// The 256 rows left hold two rows of eight cells, so cell numbers run from 0 to 15, and AddSprites
// uses them all. Another shape needs a larger atlas or fewer font rows.
constexpr int kFontRows = 768;  // glyphs above, sprite cells of 128 x 128 below
constexpr int kCell = 128;

// Coverage is 0.5 at the edge and runs from 1 to 0 over 1/64 of the cell, two pixels of 128, which
// softens the outline.
float Smooth(float edge, float v) { return std::clamp((edge - v) * 64.0f + 0.5f, 0.0f, 1.0f); }

float Disc(float x, float y) { return Smooth(0.48f, std::hypot(x - 0.5f, y - 0.5f)); }
// The outer disc minus the inner one leaves a band from 0.40 to 0.48, about ten pixels thick.
float Ring(float x, float y) {
  float d = std::hypot(x - 0.5f, y - 0.5f);
  return std::min(Smooth(0.48f, d), 1.0f - Smooth(0.40f, d));
}
float Cross(float x, float y) {
  float dx = std::fabs(x - 0.5f), dy = std::fabs(y - 0.5f);
  bool bar = (dx < 0.035f && dy > 0.12f && dy < 0.48f) || (dy < 0.035f && dx > 0.12f && dx < 0.48f);
  return bar ? 1.0f : 0.0f;
}
// Measures the distance beyond an inner square of half-width 0.32; the 0.16 around it gives the
// corner radius and a total half-width of 0.48.
float Rounded(float x, float y) {
  float qx = std::max(std::fabs(x - 0.5f) - 0.32f, 0.0f), qy = std::max(std::fabs(y - 0.5f) - 0.32f, 0.0f);
  return Smooth(0.16f, std::hypot(qx, qy));
}
// A skull: a round cranium, a jaw, two eye sockets and a nose (y grows downward here).
float Skull(float x, float y) {
  float head = Smooth(0.36f, std::hypot(x - 0.5f, (y - 0.42f) * 1.05f));
  float jaw = (std::fabs(x - 0.5f) < 0.2f && y > 0.55f && y < 0.86f) ? 1.0f : 0.0f;
  float eyes = std::max(Smooth(0.09f, std::hypot(x - 0.36f, y - 0.45f)), Smooth(0.09f, std::hypot(x - 0.64f, y - 0.45f)));
  float nose = (std::fabs(x - 0.5f) < 0.035f && y > 0.56f && y < 0.64f) ? 1.0f : 0.0f;
  // Thin gaps between the teeth begin at each tenth of the cell's width.
  float teeth = (y > 0.74f && y < 0.86f && std::fmod(x * 10.0f, 1.0f) < 0.15f && std::fabs(x - 0.5f) < 0.2f) ? 1.0f : 0.0f;
  // The cut-outs can overlap and take the sum below zero, so it is clamped before AddSprite turns
  // it into a byte.
  return std::clamp(std::max(head, jaw) - eyes - nose - teeth, 0.0f, 1.0f);
}
// The hit marker: four short diagonal dashes round an empty middle.
float HitMark(float x, float y) {
  const float dx = std::fabs(x - 0.5f), dy = std::fabs(y - 0.5f);
  // The absolute values fold four quadrants into one; these are then the distances along and
  // across its diagonal.
  const float along = (dx + dy) * 0.7071f, across = std::fabs(dx - dy) * 0.7071f;
  return (across < 0.045f && along > 0.16f && along < 0.45f) ? 1.0f : 0.0f;
}
// One eighth of a ring round the middle, centred on a bearing (0 up, clockwise), soft at its ends.
template <int Bearing>
float Arc(float x, float y) {
  const float dx = x - 0.5f, dy = 0.5f - y;  // y grows downward in a cell
  const float d = std::hypot(dx, dy);
  const float band = std::min(Smooth(0.49f, d), 1.0f - Smooth(0.43f, d));
  // Passing dx before dy makes the angle 0 at the top and growing clockwise.
  const float bearing = std::atan2(dx, dy) * 57.29578f;
  // The remainder wraps the difference: for Arc<7>, a bearing of -45 gives -45 - 315 = -360, which
  // becomes 0.
  float off = std::fabs(std::remainder(bearing - 45.0f * Bearing, 360.0f));
  // Full up to 16 degrees off and gone at 26. Halfway between two neighbours, at 22.5, each still
  // gives 0.35, so adjacent arcs overlap.
  return band * std::clamp((26.0f - off) / 10.0f, 0.0f, 1.0f);
}
float Triangle(float x, float y) { return (y > 0.15f && y < 0.85f && std::fabs(x - 0.5f) < (y - 0.15f) * 0.55f) ? 1.0f : 0.0f; }

}  // namespace

void UiRenderer::AddSprite(const char* name, int cell, float (*coverage)(float, float)) {
  // Cell 9 starts at x = (9 % 8) * 128 = 128 and y = 768 + 128 = 896.
  int cx = (cell % (kAtlas / kCell)) * kCell, cy = kFontRows + (cell / (kAtlas / kCell)) * kCell;
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      // Shapes are sampled at pixel centres; without a coverage function the cell is solid.
      float v = coverage ? coverage((static_cast<float>(x) + 0.5f) / kCell, (static_cast<float>(y) + 0.5f) / kCell) : 1.0f;
      pixels_[static_cast<std::size_t>(cy + y) * kAtlas + static_cast<std::size_t>(cx + x)] =
          static_cast<unsigned char>(std::lround(v * 255.0f));
    }
  // Image rows run top to bottom while UI quads go bottom-up: v0 is the bottom of the cell.
  float inset = 1.5f;
  // The inset keeps linear filtering from picking up pixels of the neighbouring cell.
  platform::UvRect uv{(static_cast<float>(cx) + inset) / kAtlas, (static_cast<float>(cy + kCell) - inset) / kAtlas,
            (static_cast<float>(cx + kCell) - inset) / kAtlas, (static_cast<float>(cy) + inset) / kAtlas};
  if (name) {
    shapes_.sprites[name] = uv;
  } else {
    // The plain rectangle samples the middle of a solid cell.
    float u = (static_cast<float>(cx) + kCell * 0.5f) / kAtlas, v = (static_cast<float>(cy) + kCell * 0.5f) / kAtlas;
    // All corners share one point, so a rectangle of any size reads full coverage.
    shapes_.white = {u, v, u, v};
  }
}

// The order is fixed: PackGlyphs clears the whole pixel buffer, so the sprites come after it, and
// UploadAtlas frees that buffer. The error string must be empty on entry, because BuildProgram
// takes any text in it as a failed compile.
bool UiRenderer::Init(const std::string& fontPath, std::string& error) {
  std::ifstream file(fontPath, std::ios::binary);
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A file that cannot be opened also reads as empty.
  if (ttf.empty()) {
    error = "cannot read font " + fontPath;
    return false;
  }
  if (!ReadMetrics(ttf, fontPath, error) || !PackGlyphs(ttf, error)) return false;
  AddSprites();
  UploadAtlas();
  if (!BuildProgram(error)) return false;
  BuildQuadLayout();
  return true;
}

// ASCII and Latin-1 into the atlas's font rows: the game's texts are English and Spanish.
bool UiRenderer::PackGlyphs(const std::vector<unsigned char>& ttf, std::string& error) {
  pixels_.assign(static_cast<std::size_t>(kAtlas) * kAtlas, 0);
  stbtt_pack_context pack;
  // The packer is told of the font rows only, so it cannot write over the sprite cells; one pixel
  // of padding separates the glyphs.
  if (!stbtt_PackBegin(&pack, pixels_.data(), kAtlas, kFontRows, kAtlas, 1, nullptr)) {
    error = "font atlas";
    return false;
  }
  // Glyphs are baked at double width for smoother horizontal placement; this must be set before
  // the ranges are packed.
  stbtt_PackSetOversampling(&pack, 2, 1);
  // Covers 32 to 126 and 160 to 255, leaving out the control codes between them.
  const int firstA = 32, countA = 95, firstB = 160, countB = 96;
  std::vector<stbtt_packedchar> a(countA), b(countB);
  stbtt_pack_range ranges[2] = {};
  ranges[0].font_size = shapes_.bakeSize;
  ranges[0].first_unicode_codepoint_in_range = firstA;
  ranges[0].num_chars = countA;
  ranges[0].chardata_for_range = a.data();
  ranges[1].font_size = shapes_.bakeSize;
  ranges[1].first_unicode_codepoint_in_range = firstB;
  ranges[1].num_chars = countB;
  ranges[1].chardata_for_range = b.data();
  if (!stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges, 2)) {
    error = "font glyphs do not fit the atlas";
    stbtt_PackEnd(&pack);
    return false;
  }
  stbtt_PackEnd(&pack);
  auto keep = [&](const std::vector<stbtt_packedchar>& chars, int first) {
    for (std::size_t i = 0; i < chars.size(); ++i) {
      const stbtt_packedchar& p = chars[i];
      platform::AtlasGlyph g;
      g.x0 = p.xoff;
      g.y0 = p.yoff;
      g.x1 = p.xoff2;
      g.y1 = p.yoff2;
      // The v coordinates are swapped as in AddSprite, so the first one is the glyph's bottom.
      g.uv = {static_cast<float>(p.x0) / kAtlas, static_cast<float>(p.y1) / kAtlas, static_cast<float>(p.x1) / kAtlas,
              static_cast<float>(p.y0) / kAtlas};
      g.advance = p.xadvance;
      shapes_.glyphs[static_cast<char32_t>(first + static_cast<int>(i))] = g;
    }
  };
  keep(a, firstA);
  keep(b, firstB);

  return true;
}

bool UiRenderer::ReadMetrics(const std::vector<unsigned char>& ttf, const std::string& fontPath, std::string& error) {
  stbtt_fontinfo info;
  const int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) {
    error = "not a font: " + fontPath;
    return false;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  // Metrics are kept for a font one pixel high. With ascent 1500, descent -500 and gap 100, unit
  // is 1/2000, giving 0.75, 0.25 and a line height of 1.05.
  float unit = stbtt_ScaleForPixelHeight(&info, 1.0f);
  platform::FontMetrics& metrics = shapes_.metrics;
  metrics.ascent = static_cast<float>(ascent) * unit;
  metrics.descent = static_cast<float>(-descent) * unit;
  metrics.lineHeight = static_cast<float>(ascent - descent + gap) * unit;
  // The glyph table is read at call time, so this works only once PackGlyphs has filled it; the
  // fallback '?' is in its first range. The lambda holds this, so the renderer must stay at the
  // same address.
  metrics.advance = [this](char32_t c) {
    auto it = shapes_.glyphs.find(c);
    if (it == shapes_.glyphs.end()) it = shapes_.glyphs.find(U'?');
    return it->second.advance / shapes_.bakeSize;
  };
  return true;
}

// Two names may share a cell: the shape is simply drawn again and both names get the same
// rectangle.
void UiRenderer::AddSprites() {
  AddSprite(nullptr, 0, nullptr);
  AddSprite("circle", 1, Disc);
  AddSprite("joystick", 2, Ring);
  AddSprite("ring", 2, Ring);
  AddSprite("crosshair", 3, Cross);
  AddSprite("rounded", 4, Rounded);
  AddSprite("button", 4, Rounded);
  AddSprite("skull", 5, Skull);
  AddSprite("triangle", 6, Triangle);
  AddSprite("hitmarker", 7, HitMark);
  AddSprite("arc0", 8, Arc<0>);
  AddSprite("arc1", 9, Arc<1>);
  AddSprite("arc2", 10, Arc<2>);
  AddSprite("arc3", 11, Arc<3>);
  AddSprite("arc4", 12, Arc<4>);
  AddSprite("arc5", 13, Arc<5>);
  AddSprite("arc6", 14, Arc<6>);
  AddSprite("arc7", 15, Arc<7>);
}

void UiRenderer::UploadAtlas() {
  GenTextures(1, &atlas_);
  BindTexture(GL_TEXTURE_2D, atlas_);
  PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  TexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlas, kAtlas, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The texture now has its own copy, so the megabyte of pixels can go.
  pixels_.clear();
  pixels_.shrink_to_fit();
}

bool UiRenderer::BuildProgram(std::string& error) {
  auto compile = [&](GLenum type, const char* src) { return CompileStage(type, src, "ui shader: ", error); };
  GLuint vs = compile(GL_VERTEX_SHADER, shaders::kUiVertex), fs = compile(GL_FRAGMENT_SHADER, shaders::kUiFragment);
  if (!error.empty()) return false;
  program_ = CreateProgram();
  AttachShader(program_, vs);
  AttachShader(program_, fs);
  LinkProgram(program_);
  // Deleting a shader while it is attached only marks it; GL keeps it until the program goes.
  DeleteShader(vs);
  DeleteShader(fs);
  screenLoc_ = GetUniformLocation(program_, "uScreen");
  pictureLoc_ = GetUniformLocation(program_, "uPicture");
  UseProgram(program_);
  // Unit 0 is the one Draw binds to. The uniform goes to the program in use, so UseProgram comes
  // first.
  Uniform1i(GetUniformLocation(program_, "uAtlas"), 0);
  return true;
}

void UiRenderer::BuildQuadLayout() {
  GenVertexArrays(1, &vao_);
  GenBuffers(1, &vbo_);
  BindVertexArray(vao_);
  BindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Two floats of position, two of texture coordinates and four of colour. This must agree with
  // UiQuads::kFloatsPerVertex, by which Draw sizes the buffer.
  const GLsizei stride = 8 * sizeof(float);
  EnableVertexAttribArray(0);
  VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  EnableVertexAttribArray(1);
  VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  EnableVertexAttribArray(2);
  VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  BindVertexArray(0);
}

void UiRenderer::Shutdown() {
  if (program_) DeleteProgram(program_);
  DeleteBuffers(1, &vbo_);
  DeleteVertexArrays(1, &vao_);
  DeleteTextures(1, &atlas_);
  for (auto& [name, texture] : pictures_) DeleteTextures(1, &texture);
  pictures_.clear();
}

void UiRenderer::AddPicture(const std::string& sprite, int width, int height, const std::vector<unsigned char>& rgba) {
  // Sizes that are not positive or data that is too short are ignored, and an earlier picture of
  // that name stays; 64 x 64 needs 16384 bytes.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    return;
  // A new name starts at 0 and gets a texture; a known one keeps its texture and only the contents
  // change.
  GLuint& texture = pictures_[sprite];
  if (!texture) GenTextures(1, &texture);
  BindTexture(GL_TEXTURE_2D, texture);
  PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  BindTexture(GL_TEXTURE_2D, 0);
}

long UiRenderer::Draw(const std::vector<platform::UIDrawItem>& items, int width, int height) {
  // The callback tells Build which sprites have a picture of their own; the lookup with at() below
  // relies on the same table.
  quads_.Build(items, shapes_, [this](const std::string& sprite) { return pictures_.count(sprite) > 0; });
  // Depth test and culling stay off after the call, so a later 3D pass must enable them again.
  Disable(GL_DEPTH_TEST);
  Disable(GL_CULL_FACE);
  Enable(GL_BLEND);
  BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  Viewport(0, 0, width, height);
  UseProgram(program_);
  Uniform2f(screenLoc_, static_cast<float>(width), static_cast<float>(height));
  BindVertexArray(vao_);
  BindBuffer(GL_ARRAY_BUFFER, vbo_);
  // A fresh buffer each frame, grown when the frame needs more, filled piece by piece before the
  // runs draw from it.
  const std::size_t bytes = quads_.VertexCount() * platform::UiQuads::kFloatsPerVertex * sizeof(float);
  // Growing to twice the need avoids resizing every frame: a need of 10000 bytes reserves 20000.
  // It never shrinks.
  if (bytes > capacity_) capacity_ = bytes * 2;
  // Null data gives the buffer new storage, so the driver need not wait for draws still reading
  // the last frame's vertices.
  BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  std::size_t offset = 0;
  for (const platform::UiQuads::Piece& piece : quads_.Pieces()) {
    const std::size_t n = piece.floats * sizeof(float);
    BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(n), piece.data);
    offset += n;
  }
  ActiveTexture(GL_TEXTURE0);
  for (const platform::UiQuads::Run& run : quads_.Runs()) {
    // UiQuads::kAtlas is a marker for runs that use the atlas, not this file's kAtlas size;
    // otherwise run.item is an index into items.
    const bool picture = run.item != platform::UiQuads::kAtlas;
    Uniform1i(pictureLoc_, picture ? 1 : 0);
    BindTexture(GL_TEXTURE_2D, picture ? pictures_.at(items[run.item].sprite) : atlas_);
    DrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
  }
  BindVertexArray(0);
  Disable(GL_BLEND);
  return static_cast<long>(quads_.VertexCount() / 3);
}

}  // namespace app

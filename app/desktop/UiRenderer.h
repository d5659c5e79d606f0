#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/Gl.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/UISystem.h"

namespace app {

/// Draws the UI draw list (images, sprite shapes, texts) over the 3D picture in one call, from one
/// atlas holding the font's glyphs (baked with stb_truetype) and the sprite shapes.
class UiRenderer {
 public:
  /// Loads the font and builds the atlas; false with a message on failure.
  bool Init(const std::string& fontPath, std::string& error);
  /// Releases the GL objects.
  void Shutdown();
  /// Draws the items into the bound framebuffer of width x height pixels; returns the triangles drawn.
  long Draw(const std::vector<platform::UIDrawItem>& items, int width, int height);
  /// Keeps an RGBA picture (rows top first) that images with this sprite name show from now on.
  void AddPicture(const std::string& sprite, int width, int height, const std::vector<unsigned char>& rgba);
  /// Whether a picture of that sprite name is kept.
  bool HasPicture(const std::string& sprite) const { return pictures_.count(sprite) > 0; }

 private:
  struct UvRect {
    float u0, v0, u1, v1;
  };
  struct Glyph {
    float x0, y0, x1, y1;  // quad at the baked size, y down from the baseline
    UvRect uv;
    float advance;
  };
  void Quad(float x0, float y0, float x1, float y1, UvRect uv, const platform::Color& c);
  /// Draws the quads gathered so far with a texture (the atlas, or a picture) and starts afresh.
  long Flush(GLuint texture, bool picture);
  void AddSprite(const char* name, int cell, float (*coverage)(float x, float y));

  GLuint program_ = 0, vao_ = 0, vbo_ = 0, atlas_ = 0;
  GLint screenLoc_ = -1, pictureLoc_ = -1;
  std::unordered_map<std::string, GLuint> pictures_;
  std::size_t capacity_ = 0;
  std::vector<unsigned char> pixels_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::unordered_map<std::string, UvRect> sprites_;
  UvRect white_{};
  platform::FontMetrics metrics_;
  float bakeSize_ = 48.0f;
  std::vector<float> vertices_;
  std::vector<platform::GlyphPlacement> placed_;
};

}  // namespace app

#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/Gl.h"
#include "platform/render/UiQuads.h"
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
  bool PackGlyphs(const std::vector<unsigned char>& ttf, std::string& error);
  bool ReadMetrics(const std::vector<unsigned char>& ttf, const std::string& fontPath, std::string& error);
  void AddSprites();
  void AddSprite(const char* name, int cell, float (*coverage)(float x, float y));
  void UploadAtlas();
  bool BuildProgram(std::string& error);
  void BuildQuadLayout();

  GLuint program_ = 0, vao_ = 0, vbo_ = 0, atlas_ = 0;
  GLint screenLoc_ = -1, pictureLoc_ = -1;
  std::unordered_map<std::string, GLuint> pictures_;
  std::size_t capacity_ = 0;
  std::vector<unsigned char> pixels_;
  platform::UiAtlas shapes_;  // where the atlas holds each glyph and sprite
  platform::UiQuads quads_;
};

}  // namespace app

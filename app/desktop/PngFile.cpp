#include "app/desktop/PngFile.h"

#include <stb/stb_image_write.h>

#include "app/common/OutputFile.h"

namespace app {

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
              std::string& error) {
  // Encoded in memory first: stb's own file writer does not report a failed write.
  std::string png;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  if (width <= 0 || height <= 0 ||
      !stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
    error = "cannot encode the screenshot for '" + path + "'";
    return false;
  }
  return WriteWholeFile(path, png, error);
}

}  // namespace app

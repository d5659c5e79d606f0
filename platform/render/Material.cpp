/*
 * Creates a shared material from the four given properties, leaving blend, emission and the rest
 * at their defaults.
 */
#include "platform/render/Material.h"

namespace platform {

std::shared_ptr<Material> Material::Make(std::string name, Color color, TextureKind texture, float textureScale) {
  auto m = std::make_shared<Material>();
  m->name = std::move(name);
  m->color = color;
  m->texture = texture;
  m->textureScale = textureScale;
  return m;
}

}  // namespace platform

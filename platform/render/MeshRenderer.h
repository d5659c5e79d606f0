#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

/// Whether and how a renderer casts shadows.
enum class ShadowCastingMode : std::uint8_t { Off, On, TwoSided, ShadowsOnly };

/// Draws a mesh with a material at its object's transform. Disabling the component hides it.
class MeshRenderer : public Component {
 public:
  /// Shape drawn (shared).
  MeshPtr mesh;
  /// Surface look (shared; assign another to swap).
  MaterialPtr material;
  /// Whether it casts shadows.
  ShadowCastingMode shadowCasting = ShadowCastingMode::On;
  /// Whether shadows fall on it.
  bool receiveShadows = true;

  void OnEnable() override;
  void OnDisable() override;

  /// Shows a shared primitive shape.
  void SetPrimitive(PrimitiveType type) { mesh = Mesh::Primitive(type); }
};

/// The game's skinned meshes are articulated figures of rigid parts, each a mesh renderer.
using SkinnedMeshRenderer = MeshRenderer;

}  // namespace platform

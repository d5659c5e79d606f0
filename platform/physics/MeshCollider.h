#pragma once
#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

/// A triangle mesh for static level geometry. It never moves with a rigid body, and only its
/// surface counts: a shape wholly inside a closed mesh does not touch it.
class MeshCollider : public Collider {
 public:
  MeshCollider() = default;
  MeshCollider(const MeshCollider& o) = default;

  ColliderShape Shape() const override { return ColliderShape::Mesh; }
  platform::Bounds Bounds() const override;

  /// Replaces the mesh: local vertices and three vertex indices per triangle.
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
  const std::vector<Vector3>& Vertices() const { return vertices_; }
  const std::vector<int>& Triangles() const { return triangles_; }
  /// Changes whenever SetMesh is called.
  std::uint32_t MeshVersion() const { return meshVersion_; }

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  std::uint32_t meshVersion_ = 0;
};

}  // namespace platform

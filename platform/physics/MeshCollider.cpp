/*
 * Holds a triangle mesh, reports its replacement to the physics and computes its world bounds.
 */
#include "platform/physics/MeshCollider.h"

#include <utility>

#include "platform/core/Transform.h"

namespace platform {

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  ++meshVersion_;
  Changed();
}

platform::Bounds MeshCollider::Bounds() const {
  if (vertices_.empty()) return {transform->Position(), {}};
  Vector3 first = transform->TransformPoint(vertices_[0]);
  // Seeding with a real vertex keeps the origin out: x of 5 and 7 gives 5..7, not 0..7.
  platform::Bounds b{first, {}};
  for (Vector3 v : vertices_) b.Encapsulate(transform->TransformPoint(v));
  return b;
}

}  // namespace platform

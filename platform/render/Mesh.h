#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

/// The built-in shapes, with the usual unit sizes: box 1 m, sphere 1 m across, capsule and cylinder
/// 2 m tall and 1 m across (along y), plane 10 x 10 m facing up, quad 1 x 1 m facing -z.
enum class PrimitiveType : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Quad };

/// Triangle mesh data. Front faces wind clockwise seen from outside (left-handed world), so
/// Cross(b - a, c - a) of each triangle points along its outward normal.
class Mesh {
 public:
  /// Name (the primitive's, for built-in shapes).
  std::string name;
  /// Positions in object space.
  std::vector<Vector3> vertices;
  /// Unit normals, one per vertex.
  std::vector<Vector3> normals;
  /// Texture coordinates, one per vertex.
  std::vector<Vector2> uv;
  /// Three vertex indices per triangle.
  std::vector<std::uint32_t> indices;

  /// An empty mesh with a fresh identity.
  Mesh();
  /// Identity for GPU caches: unique per mesh, never reused.
  std::uint64_t Id() const { return id_; }
  /// Raise after editing the arrays so the front end uploads them again.
  void MarkChanged() { ++version_; }
  std::uint32_t Version() const { return version_; }
  std::size_t TriangleCount() const { return indices.size() / 3; }
  /// Smallest corner of the vertices' box (recomputed by RecalculateBounds).
  Vector3 BoundsMin() const { return boundsMin_; }
  Vector3 BoundsMax() const { return boundsMax_; }
  /// Recomputes the bounds from the vertices.
  void RecalculateBounds();

  /// The shared, cached mesh of a primitive: every renderer of one shape uses the same instance.
  static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
  /// Builds a new mesh of a primitive (callers that want their own copy to edit).
  static std::shared_ptr<Mesh> Build(PrimitiveType type);

 private:
  std::uint64_t id_;
  std::uint32_t version_ = 0;
  Vector3 boundsMin_{};
  Vector3 boundsMax_{};
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace platform

/*
 * Generates the built-in shapes as indexed triangle lists and computes mesh bounds. Build creates
 * a mesh, lets a Builder append to its arrays, then recalculates the bounds, which depend on the
 * finished vertices. The shape helpers go through Vertex and Triangle, so the attribute arrays
 * keep equal lengths and winding is settled in one place. Primitive shares one cached mesh per
 * shape, while Build hands out a fresh one that the caller may edit.
 */
#include "platform/render/Mesh.h"

#include <atomic>
#include <cmath>

#include "platform/math/Mathf.h"

namespace platform {

namespace {

// Starts at 1, so counting does not begin with 0; atomic, so meshes constructed on different
// threads still get distinct ids.
std::atomic<std::uint64_t> nextMeshId{1};

struct Builder {
  Mesh& mesh;

  // The three arrays grow together, so the returned index addresses position, normal and texture
  // coordinate alike.
  std::uint32_t Vertex(Vector3 p, Vector3 n, Vector2 t) {
    mesh.vertices.push_back(p);
    mesh.normals.push_back(n);
    mesh.uv.push_back(t);
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
  }
  // Emits a triangle wound so that it faces along the mean of its vertex normals.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& v = mesh.vertices;
    Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
    Vector3 n = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    // Callers need not care about corner order. For the plane, corners (-5,0,-5), (5,0,-5),
    // (5,0,5) give a cross product of (0,-100,0) against an upward normal, so b and c are swapped.
    if (Vector3::Dot(face, n) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  }
  // The corners must follow the perimeter, because the split runs along the a-c diagonal.
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // A flat rectangle centred at c spanning u and v (full edge vectors), facing n.
  void Face(Vector3 c, Vector3 u, Vector3 v, Vector3 n) {
    std::uint32_t i0 = Vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
    std::uint32_t i1 = Vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
    std::uint32_t i2 = Vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
    std::uint32_t i3 = Vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
    Quad(i0, i1, i2, i3);
  }
  // Latitude rings between polar angles [theta0, theta1] of a sphere of radius r, shifted by yOffset.
  void SphereBand(float r, float yOffset, float theta0, float theta1, int rings, int segments, float v0, float v1) {
    std::uint32_t base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int i = 0; i <= rings; ++i) {
      float th = theta0 + (theta1 - theta0) * static_cast<float>(i) / static_cast<float>(rings);
      // Runs to segments inclusive: the last column repeats the first one's positions with u = 1
      // instead of 0, otherwise the texture would run backwards across the last segment.
      for (int j = 0; j <= segments; ++j) {
        float ph = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
        Vector3 n{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
        Vertex(n * r + Vector3{0, yOffset, 0}, n,
               {static_cast<float>(j) / static_cast<float>(segments),
                v1 + (v0 - v1) * static_cast<float>(i) / static_cast<float>(rings)});
      }
    }
    const std::uint32_t row = static_cast<std::uint32_t>(segments + 1);
    for (int i = 0; i < rings; ++i)
      for (int j = 0; j < segments; ++j) {
        // Each ring holds segments + 1 vertices: with 16 segments a row is 17, so ring 2, column 3
        // sits at base + 37.
        std::uint32_t a = base + static_cast<std::uint32_t>(i) * row + static_cast<std::uint32_t>(j);
        // Skip the zero-area triangles that touch a pole.
        bool topPole = i == 0 && theta0 <= 0.0f;
        bool bottomPole = i == rings - 1 && theta1 >= Mathf::PI;
        if (!topPole) Triangle(a, a + 1, a + row + 1);
        if (!bottomPole) Triangle(a, a + row + 1, a + row);
      }
  }
  // Open tube of radius r from y0 to y1.
  void Tube(float r, float y0, float y1, int segments) {
    std::uint32_t base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int j = 0; j <= segments; ++j) {
      float ph = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
      Vector3 n{std::cos(ph), 0, std::sin(ph)};
      float u = static_cast<float>(j) / static_cast<float>(segments);
      Vertex(n * r + Vector3{0, y0, 0}, n, {u, 0});
      Vertex(n * r + Vector3{0, y1, 0}, n, {u, 1});
    }
    for (int j = 0; j < segments; ++j) {
      // Vertices come in y0/y1 pairs, so the next column's pair is a + 2 and a + 3.
      std::uint32_t a = base + static_cast<std::uint32_t>(j) * 2;
      Quad(a, a + 1, a + 3, a + 2);
    }
  }
  // A triangle fan around a centre vertex. The sign of ny decides the facing, since Triangle winds
  // by the normals. The rim repeats its first point at the end, so the fan closes without wrapping
  // the index.
  void Disc(float r, float y, float ny, int segments) {
    Vector3 n{0, ny, 0};
    std::uint32_t centre = Vertex({0, y, 0}, n, {0.5f, 0.5f});
    for (int j = 0; j <= segments; ++j) {
      float ph = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
      Vertex({std::cos(ph) * r, y, std::sin(ph) * r}, n, {0.5f + 0.5f * std::cos(ph), 0.5f + 0.5f * std::sin(ph)});
    }
    for (int j = 0; j < segments; ++j)
      Triangle(centre, centre + 1 + static_cast<std::uint32_t>(j), centre + 2 + static_cast<std::uint32_t>(j));
  }
};

const char* NameOf(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Box: return "Box";
    case PrimitiveType::Sphere: return "Sphere";
    case PrimitiveType::Capsule: return "Capsule";
    case PrimitiveType::Cylinder: return "Cylinder";
    case PrimitiveType::Plane: return "Plane";
    case PrimitiveType::Quad: return "Quad";
  }
  return "Mesh";
}

}  // namespace

Mesh::Mesh() : id_(nextMeshId.fetch_add(1)) {}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    boundsMin_ = boundsMax_ = {};
    return;
  }
  // Seeded from a real vertex: starting from zero would stretch the box of an off-centre mesh to
  // the origin.
  boundsMin_ = boundsMax_ = vertices[0];
  for (const Vector3& v : vertices) {
    boundsMin_ = Vector3::Min(boundsMin_, v);
    boundsMax_ = Vector3::Max(boundsMax_, v);
  }
}

std::shared_ptr<Mesh> Mesh::Build(PrimitiveType type) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = NameOf(type);
  Builder b{*mesh};
  // Segment counts are multiples of four so the extents are exact; they stay modest: two dozen zombies of a dozen limbs each must stay cheap to draw.
  switch (type) {
    case PrimitiveType::Box:
      // Each side gets four vertices of its own, 24 in all, since a shared corner could hold only
      // one normal and the edges would shade as if rounded.
      b.Face({0.5f, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});
      b.Face({-0.5f, 0, 0}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0});
      b.Face({0, 0.5f, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
      b.Face({0, -0.5f, 0}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0});
      b.Face({0, 0, 0.5f}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1});
      b.Face({0, 0, -0.5f}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
      break;
    case PrimitiveType::Sphere:
      b.SphereBand(0.5f, 0, 0, Mathf::PI, 12, 16, 0, 1);
      break;
    case PrimitiveType::Capsule:
      // The caps have radius 0.5 and are centred at y = 0.5 and -0.5, so with the tube between
      // them the capsule spans y = -1 to 1.
      b.SphereBand(0.5f, 0.5f, 0, Mathf::PI * 0.5f, 4, 16, 0.75f, 1.0f);
      b.Tube(0.5f, -0.5f, 0.5f, 16);
      b.SphereBand(0.5f, -0.5f, Mathf::PI * 0.5f, Mathf::PI, 4, 16, 0.0f, 0.25f);
      break;
    case PrimitiveType::Cylinder:
      b.Tube(0.5f, -1.0f, 1.0f, 16);
      b.Disc(0.5f, 1.0f, 1.0f, 16);
      b.Disc(0.5f, -1.0f, -1.0f, 16);
      break;
    case PrimitiveType::Plane:
      b.Face({0, 0, 0}, {10, 0, 0}, {0, 0, 10}, {0, 1, 0});
      break;
    case PrimitiveType::Quad:
      b.Face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
      break;
  }
  mesh->RecalculateBounds();
  return mesh;
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
  // Built once per shape; the meshes are immutable, so sharing them across engines is safe.
  static const std::shared_ptr<const Mesh> cache[] = {
      Build(PrimitiveType::Box),      Build(PrimitiveType::Sphere), Build(PrimitiveType::Capsule),
      Build(PrimitiveType::Cylinder), Build(PrimitiveType::Plane),  Build(PrimitiveType::Quad)};
  // The enum value is the index, so the cache must list the shapes in the order PrimitiveType
  // declares them.
  return cache[static_cast<int>(type)];
}

}  // namespace platform

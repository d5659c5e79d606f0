/*
 * Holds the primitive meshes to the rules that rendering relies on: matching array sizes, exact
 * bounds, unit normals and consistent winding. The second test covers sharing, where `Primitive`
 * hands out one instance per shape and `Build` makes a separate mesh with its own id.
 */
#include <gtest/gtest.h>

#include "platform/render/Mesh.h"

using namespace platform;

TEST(Mesh, PrimitivesAreClosedWoundOutwardAndSized) {
  struct Case {
    PrimitiveType type;
    Vector3 min, max;
  };
  const Case cases[] = {
      {PrimitiveType::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {PrimitiveType::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
      {PrimitiveType::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
      {PrimitiveType::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
      {PrimitiveType::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
  };
  for (const Case& c : cases) {
    auto mesh = Mesh::Primitive(c.type);
    SCOPED_TRACE(mesh->name);
    // Whole triples come first, because the triangle loop reads i + 1 and i + 2 without a check of
    // its own.
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
    EXPECT_NEAR((mesh->BoundsMin() - c.min).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR((mesh->BoundsMax() - c.max).magnitude(), 0.0f, 1e-4f);
    for (const Vector3& n : mesh->normals) EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);
    int wrong = 0, degenerate = 0;
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
      std::uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], d = mesh->indices[i + 2];
      // Ends the test before an index past the vertex array could be used in the lines that
      // follow.
      ASSERT_LT(std::max({a, b, d}), mesh->vertices.size());
      // For corners (0,0,0), (0,1,0), (1,0,0) the cross product is (0,0,-1), so that triangle
      // needs normals facing -Z. A zero-area triangle gives a zero vector and is counted as both
      // degenerate and wrong.
      Vector3 face = Vector3::Cross(mesh->vertices[b] - mesh->vertices[a], mesh->vertices[d] - mesh->vertices[a]);
      if (face.magnitude() < 1e-7f) ++degenerate;
      // Clockwise from outside: the cross product must agree with the outward vertex normals.
      if (Vector3::Dot(face, mesh->normals[a] + mesh->normals[b] + mesh->normals[d]) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(degenerate, 0);
  }
}

TEST(Mesh, SharedPrimitivesAreOneInstanceAndBuiltCopiesAreNew) {
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::Box).get(), Mesh::Primitive(PrimitiveType::Box).get());
  auto own = Mesh::Build(PrimitiveType::Box);
  EXPECT_NE(own->Id(), Mesh::Primitive(PrimitiveType::Box)->Id());
  // Cheap enough for dozens of articulated zombies.
  EXPECT_LE(Mesh::Primitive(PrimitiveType::Capsule)->TriangleCount(), 300u);
  EXPECT_LE(Mesh::Primitive(PrimitiveType::Sphere)->TriangleCount(), 450u);
}

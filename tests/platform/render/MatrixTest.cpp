/*
 * Checks the matrix and frustum maths against the engine's transforms and against values worked
 * out by hand. Together the cases fix the conventions that rendering code depends on: +z is
 * forward, and depth runs from -1 at the near plane to 1 at the far plane.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Matrix4x4.h"

using namespace platform;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Matrix4x4, TrsAgreesWithTheTransformAndWorldToLocalUndoesIt) {
  Engine engine;
  GameObject* go = engine.CreateGameObject("thing");
  Quaternion q = Quaternion::Euler(30, -70, 15);
  go->transform.SetPosition({3, -2, 7});
  go->transform.SetRotation(q);
  go->transform.SetLocalScale({2, 0.5f, 3});
  Matrix4x4 m = Matrix4x4::TRS(go->transform.Position(), q, go->transform.LossyScale());
  // The view matrix takes no scale, so below it is paired with a TRS of scale one; the scaled
  // matrix is undone by Inverse instead, which needs every scale factor to be non-zero.
  Matrix4x4 view = Matrix4x4::WorldToLocal(go->transform.Position(), q);
  for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 2, 3}, Vector3{-4, 0.5f, 2}}) {
    ExpectNear(m.MultiplyPoint3x4(p), go->transform.TransformPoint(p));
    ExpectNear(view.MultiplyPoint3x4(Matrix4x4::TRS(go->transform.Position(), q, Vector3::one()).MultiplyPoint3x4(p)), p);
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
  }
}

TEST(Matrix4x4, PerspectiveMapsTheViewVolumeToClipSpace) {
  Matrix4x4 p = Matrix4x4::Perspective(90.0f, 2.0f, 0.5f, 100.0f);
  // MultiplyPoint divides by w, so the results are final clip coordinates.
  ExpectNear(p.MultiplyPoint({0, 0, 0.5f}), {0, 0, -1});
  ExpectNear(p.MultiplyPoint({0, 0, 100.0f}), {0, 0, 1});
  // At 90 degrees the top edge at depth z is at y = z; the right edge at x = z * aspect.
  EXPECT_NEAR(p.MultiplyPoint({0, 10, 10}).y, 1.0f, 1e-4f);
  EXPECT_NEAR(p.MultiplyPoint({20, 0, 10}).x, 1.0f, 1e-4f);
  Matrix4x4 o = Matrix4x4::Ortho(-10, 10, -5, 5, 0, 50);
  ExpectNear(o.MultiplyPoint({10, -5, 50}), {1, -1, 1});
  ExpectNear(o.MultiplyPoint({-10, 5, 0}), {-1, 1, -1});
}

TEST(Frustum, KeepsSpheresTouchingTheViewAndDropsOthers) {
  Matrix4x4 vp = Matrix4x4::Perspective(60.0f, 1.0f, 0.3f, 100.0f);
  Frustum f = Frustum::FromMatrix(vp);
  struct Case {
    Vector3 c;
    float r;
    bool in;
  };
  // No view matrix is involved, so the eye is at the origin. In the last case the centre is 0.73 m
  // outside the right edge, but the slanted plane is only 0.73 * cos(30) = 0.63 m away, less than
  // the radius. The sphere at z = -0.5 reaches z = 0.5, past the near plane at 0.3.
  const Case cases[] = {
      {{0, 0, 10}, 0.5f, true},      // straight ahead
      {{0, 0, -5}, 1.0f, false},     // behind
      {{0, 0, -0.5f}, 1.0f, true},   // behind but overlapping the near plane
      {{0, 0, 120}, 5.0f, false},    // beyond far
      {{0, 0, 102}, 5.0f, true},     // straddling far
      {{30, 0, 10}, 1.0f, false},    // far to the right
      {{6.5f, 0, 10}, 1.0f, true},   // edge: tan(30) * 10 = 5.77, radius reaches in
  };
  for (const Case& c : cases) EXPECT_EQ(f.Intersects(c.c, c.r), c.in) << c.c.x << "," << c.c.z;
}

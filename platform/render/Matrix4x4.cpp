/*
 * Builds and combines the column-major matrices that carry points from object to world to view to
 * clip space, and turns a combined matrix into culling planes. The pieces share two conventions:
 * vectors are columns, so the rightmost factor of a product acts first, and clip depth runs from
 * -1 to 1, which the projections produce and the plane extraction assumes. A default matrix is the
 * identity, and several functions fill in only the elements that differ from it.
 */
#include "platform/render/Matrix4x4.h"

#include <cmath>

namespace platform {

// Each of the first three columns is a rotated axis times its scale. The quaternion must have unit
// length, or the result also stretches. A quarter turn about y (y = w = 0.7071) gives m[8] = 1 and
// m[10] = 0, so +z turns to +x.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  Matrix4x4 r;
  // Rotation columns match Quaternion's own vector rotation (q * v).
  r.m[0] = (1 - 2 * (y * y + z * z)) * s.x;
  r.m[1] = (2 * (x * y + w * z)) * s.x;
  r.m[2] = (2 * (x * z - w * y)) * s.x;
  r.m[3] = 0;
  r.m[4] = (2 * (x * y - w * z)) * s.y;
  r.m[5] = (1 - 2 * (x * x + z * z)) * s.y;
  r.m[6] = (2 * (y * z + w * x)) * s.y;
  r.m[7] = 0;
  r.m[8] = (2 * (x * z + w * y)) * s.z;
  r.m[9] = (2 * (y * z - w * x)) * s.z;
  r.m[10] = (1 - 2 * (x * x + y * y)) * s.z;
  r.m[11] = 0;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  r.m[15] = 1;
  return r;
}

Matrix4x4 Matrix4x4::WorldToLocal(Vector3 position, Quaternion rotation) {
  Matrix4x4 r = TRS({}, rotation, Vector3::one());
  // The inverse of a rotation is its transpose; the translation follows it.
  Matrix4x4 out;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) out.At(row, col) = r.At(col, row);
  // Undoing p = R * v + t gives v = Rt * p - Rt * t, where Rt is the transpose, so the position
  // has to be rotated before it is negated. Unrotated at z = 5, m[14] becomes -5 and the position
  // itself maps to zero.
  Vector3 t = out.MultiplyVector(position);
  out.m[12] = -t.x;
  out.m[13] = -t.y;
  out.m[14] = -t.z;
  return out;
}

// Needs distinct, positive near and far distances and an angle between 0 and 180 degrees. With n =
// 1 and f = 3, m[10] = 2 and m[14] = -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float n, float f) {
  const float y = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
  Matrix4x4 r;
  // Clears the identity diagonal; a leftover m[15] = 1 would be added to w and spoil the divide by
  // view z.
  for (float& v : r.m) v = 0;
  r.m[0] = y / aspect;
  r.m[5] = y;
  r.m[10] = (f + n) / (f - n);
  r.m[11] = 1.0f;  // w = view z: the view looks along +z
  r.m[14] = -2.0f * f * n / (f - n);
  return r;
}

// The last row stays that of the identity, so w is 1 and depth is linear. With n = 1 and f = 5,
// m[10] = 0.5 and m[14] = -1.5, taking z = 1 to -1 and z = 5 to 1. Each pair of bounds must
// differ.
Matrix4x4 Matrix4x4::Ortho(float l, float rt, float b, float t, float n, float f) {
  Matrix4x4 r;
  r.m[0] = 2.0f / (rt - l);
  r.m[5] = 2.0f / (t - b);
  r.m[10] = 2.0f / (f - n);
  r.m[12] = -(rt + l) / (rt - l);
  r.m[13] = -(t + b) / (t - b);
  r.m[14] = -(f + n) / (f - n);
  return r;
}

// The product is gathered in a separate matrix, so an operand may also be the target of the
// assignment.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
      r.At(row, c) = s;
    }
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
  float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
  float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
  float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  // With w at zero there is no finite image, so the undivided coordinates are returned. A negative
  // w, as for points behind a perspective eye, is still divided and flips the signs.
  if (w == 0.0f) return {x, y, z};
  return {x / w, y / w, z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// Fills inv with the transposed cofactors, then divides by the determinant.
Matrix4x4 Matrix4x4::Inverse() const {
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // The first row of the matrix inv holds times the first column of this one gives the
  // determinant, with no further cofactors to compute.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r;
  // The limit is absolute, so tiny scales count as singular too: a uniform scale of 1e-7 has
  // determinant 1e-21 and yields the identity.
  if (std::fabs(det) < 1e-20f) return r;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
  return r;
}

// A point is inside when -w <= x, y, z <= w in clip space, so each plane is the w row plus or
// minus an axis row. Index 3 has axis 1 and sign -1, giving w - y >= 0, the top.
Frustum Frustum::FromMatrix(const Matrix4x4& vp) {
  auto row = [&](int i) { return Vector3{vp.At(i, 0), vp.At(i, 1), vp.At(i, 2)}; };
  auto rw = [&](int i) { return vp.At(i, 3); };
  Frustum f;
  const int sign[6] = {1, -1, 1, -1, 1, -1};
  for (int p = 0; p < 6; ++p) {
    int axis = p / 2;
    Vector3 n = row(3) + row(axis) * static_cast<float>(sign[p]);
    float d = rw(3) + rw(axis) * static_cast<float>(sign[p]);
    // Scaling to a unit normal turns Distance into world units, which Intersects needs to compare
    // it with a radius. For the n = 1, f = 3 projection alone, the near plane 3z - 3 becomes z -
    // 1. A zero normal is left undivided.
    float len = n.magnitude();
    if (len > 0) {
      n = n / len;
      d /= len;
    }
    f.planes[p] = {n, d};
  }
  return f;
}

}  // namespace platform

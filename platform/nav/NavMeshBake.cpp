// The bake of the walkable grid: gathering the static geometry, the per-column floor and clearance
// tests, the links between cells, and the bakes kept for geometry seen again.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

namespace {

// Index d of a cell's link is a row in these two tables: 0 to 3 are the straight sides, 4 to 7 the
// diagonals. FinishBuild depends on that split for its two passes, and SideOf returns indices into
// the first four, so a new order has to be made in all three places.
constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int kDz[8] = {0, 0, 1, -1, 1, -1, 1, -1};
// Bakes kept for maps seen before; a game moves between two maps and the menu.
constexpr std::size_t kKeptBakes = 4;

// Turns a straight step into its index in kDx and kDz. FinishBuild splits a diagonal with it: the
// step (1, -1) becomes SideOf(1, 0) = 0 and SideOf(0, -1) = 3, the two sides it passes between.
int SideOf(int dx, int dz) {
  if (dx > 0) return 0;
  if (dx < 0) return 1;
  return dz > 0 ? 2 : 3;
}

// The gathering and the answers of the physics queries go through this same test, so a body that
// moves neither makes a floor nor blocks one.
bool IsStaticGeometry(const Collider* c) {
  return !c->IsTrigger() && !c->AttachedRigidbody() && !dynamic_cast<const CharacterController*>(c);
}

// The bits are stored, not a rounded value, so two keys match only for identical floats. 0.0 and
// -0.0 differ here, which costs no more than a fresh bake.
void PutFloat(std::vector<std::uint32_t>& key, float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  key.push_back(u);
}
void PutVector(std::vector<std::uint32_t>& key, Vector3 v) {
  PutFloat(key, v.x);
  PutFloat(key, v.y);
  PutFloat(key, v.z);
}

// Distance to the sphere's surface along the unit ray (or -1 from inside or on a miss).
float RaySphere(Vector3 c, float r, Vector3 o, Vector3 d) {
  Vector3 oc = o - c;
  float b = Vector3::Dot(oc, d), cc = oc.sqrMagnitude() - r * r;
  if (cc <= 0.0f) return -1.0f;
  float h = b * b - cc;
  if (h < 0.0f) return -1.0f;
  // The smaller root is the point of entry. From 5 above the centre of a sphere of radius 1,
  // straight down: b = -5, cc = 24, h = 1, so t = 5 - 1 = 4.
  float t = -b - std::sqrt(h);
  return t > 0.0f ? t : -1.0f;
}

// Clamping the point into the box gives the nearest point of the box, so the result is zero
// inside. It stays squared because the callers compare it with a squared radius.
float PointBoxDistanceSq(Vector3 p, Vector3 lo, Vector3 hi) {
  Vector3 q{std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
  return (p - q).sqrMagnitude();
}

// The comparison is exact because the grid's origin and size come from this box: the slightest
// change would shift the columns under the cells RebuildArea wants to keep.
bool SameBox(const Bounds& p, const Bounds& q) {
  Vector3 a = p.Min(), b = p.Max(), c = q.Min(), d = q.Max();
  return a.x == c.x && a.y == c.y && a.z == c.z && b.x == d.x && b.y == d.y && b.z == d.z;
}

}  // namespace

// Fills solids_ and the key in one walk, in the order the physics lists its colliders, so the same
// colliders in another order give another key. Returns false when nothing static is found, and
// extent is then left as it was.
bool NavMesh::GatherSolids(std::vector<std::uint32_t>& key, Bounds& extent) {
  Physics& physics = engine_.Service<Physics>();
  solids_.clear();
  key.clear();
  // Everything the bake depends on goes into the key, settings first.
  PutFloat(key, cellSize);
  PutFloat(key, agentRadius);
  PutFloat(key, agentHeight);
  PutFloat(key, maxClimb);
  PutFloat(key, maxSlope);
  key.push_back(walkableMask);
  // This is the seventh entry: five floats, the mask and this flag. RebuildArea compares exactly
  // the first seven to see whether the settings changed, so a setting added here must raise that
  // count too.
  key.push_back(probeWithPhysics ? 1u : 0u);
  bool any = false;
  for (Collider* c : physics.Colliders()) {
    if (!IsStaticGeometry(c) || !(walkableMask & Layers::Mask(c->gameObject->Layer()))) continue;
    Solid s{};
    s.kind = static_cast<int>(c->Shape());
    // A solid that rays ignore gives no floor in BakeColumn, but ProbeBlocked does not look at
    // this flag, so it still takes away clearance.
    s.rayable = c->gameObject->Layer() != Layers::IgnoreRaycast;
    s.collider = c;
    s.bounds = c->Bounds();
    // The shape sits in the low four bits and the flag in the fifth, so kind 1 with rays gives 17.
    // This holds while the shape values stay below 16.
    key.push_back(static_cast<std::uint32_t>(s.kind) | (s.rayable ? 16u : 0u));
    switch (c->Shape()) {
      case ColliderShape::Box: {
        auto* box = static_cast<const BoxCollider*>(c);
        Vector3 h = box->WorldHalfExtents();
        // The physics keeps a sliver of thickness for flat boxes, and stores its half size less a
        // margin that it adds back: the same float steps give the same faces, to the last bit.
        h = {std::max(h.x, 1e-4f), std::max(h.y, 1e-4f), std::max(h.z, 1e-4f)};
        // For half sizes 0.5, 0.05, 0.5 the margin is 0.025, half the thinnest side; from 0.08
        // upwards it stays at 0.04.
        const float m = std::min(0.04f, std::min(h.x, std::min(h.y, h.z)) * 0.5f);
        // Taking m off and adding it back is not a no-op in floats: it can change the last bit,
        // and ProbeBlocked tests faces for exact equality. Don't simplify it.
        s.h = (h - Vector3{m, m, m}) + Vector3{m, m, m};
        s.c = c->WorldCenter();
        // The axes as the physics turns the rotation into a matrix, so faces land on the same floats.
        const Quaternion q = c->transform->Rotation();
        // Dividing by the squared length lets a quaternion that has drifted from unit length still
        // give a proper rotation.
        const float d = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, k = 2.0f / d;
        const float xs = q.x * k, ys = q.y * k, zs = q.z * k;
        const float wx = q.w * xs, wy = q.w * ys, wz = q.w * zs;
        const float xx = q.x * xs, xy = q.x * ys, xz = q.x * zs;
        const float yy = q.y * ys, yz = q.y * zs, zz = q.z * zs;
        // axis[j] is the box's own axis j in world space, a column of the rotation matrix.
        // ProbeBlocked reads it back as R[i][j] = axis[j][i].
        s.axis[0] = {1.0f - (yy + zz), xy + wz, xz - wy};
        s.axis[1] = {xy - wz, 1.0f - (xx + zz), yz + wx};
        s.axis[2] = {xz + wy, yz - wx, 1.0f - (xx + yy)};
        // A ray down a face's plane misses (the physics' box tree holds its upper faces open).
        const float ex = std::fabs(s.axis[0].x) * s.h.x + std::fabs(s.axis[1].x) * s.h.y + std::fabs(s.axis[2].x) * s.h.z;
        // Half the box's width along a world axis is the sum of each half size times that axis's
        // share. Turned 45 degrees about y, half sizes of 1 in x and z give 0.707 + 0.707 = 1.414.
        const float ez = std::fabs(s.axis[0].z) * s.h.x + std::fabs(s.axis[1].z) * s.h.y + std::fabs(s.axis[2].z) * s.h.z;
        // BakeColumn takes the low edge as inside and the high edge as outside. Where two boxes
        // meet at x = 2, a ray at exactly 2 hits only the one that begins there.
        s.rayLoX = s.c.x - ex;
        s.rayHiX = s.c.x + ex;
        s.rayLoZ = s.c.z - ez;
        s.rayHiZ = s.c.z + ez;
        PutVector(key, s.c);
        PutVector(key, s.h);
        for (Vector3 ax : s.axis) PutVector(key, ax);
        break;
      }
      case ColliderShape::Sphere:
        // A sphere is kept as a capsule whose segment has no length, which lets BakeColumn share
        // one case for both.
        s.a = s.b = c->WorldCenter();
        s.r = std::max(static_cast<const SphereCollider*>(c)->WorldRadius(), 1e-4f);
        PutVector(key, s.a);
        PutFloat(key, s.r);
        break;
      case ColliderShape::Capsule: {
        auto* cap = static_cast<const CapsuleCollider*>(c);
        float r, h;
        cap->WorldSize(r, h);
        s.r = std::max(r, 1e-4f);
        cap->WorldSegment(s.a, s.b);
        PutVector(key, s.a);
        PutVector(key, s.b);
        PutFloat(key, s.r);
        break;
      }
      case ColliderShape::Mesh: {
        // Meshes are left to the physics queries; the whole mesh and its pose are in the key.
        auto* mesh = static_cast<const MeshCollider*>(c);
        PutVector(key, c->transform->Position());
        Quaternion q = c->transform->Rotation();
        PutVector(key, {q.x, q.y, q.z});
        PutFloat(key, q.w);
        PutVector(key, c->transform->LossyScale());
        // The counts go in ahead of the data so that vertices of one mesh can't be read as
        // triangles or as the next solid's entries when keys are compared.
        key.push_back(static_cast<std::uint32_t>(mesh->Vertices().size()));
        for (Vector3 v : mesh->Vertices()) PutVector(key, v);
        key.push_back(static_cast<std::uint32_t>(mesh->Triangles().size()));
        for (int t : mesh->Triangles()) key.push_back(static_cast<std::uint32_t>(t));
        break;
      }
    }
    // The first solid replaces the extent instead of growing it, so whatever the caller passed in
    // has no part in the area.
    if (!any) extent = s.bounds;
    else extent.Encapsulate(s.bounds);
    any = true;
    solids_.push_back(s);
  }
  return any;
}

void NavMesh::SetUpGrid(const Bounds& box) {
  area_ = box;
  // The lower limit keeps the divisions below sound. The loop may then coarsen: a level of 4000 by
  // 4000 with cells of 1 goes to 1.5 and then 2.25, where about 3.2 million columns fit under the
  // limit.
  cell_ = std::max(cellSize, 0.05f);
  // Keep huge levels within a sane number of columns by coarsening the grid.
  Vector3 size = box.Size();
  while ((size.x / cell_ + 1.0f) * (size.z / cell_ + 1.0f) > 4.0e6f) cell_ *= 1.5f;
  // Rounding up covers the far edge: 10.2 across with cells of 0.5 gives 21 columns. A box with no
  // width still gets one.
  nx_ = std::max(1, static_cast<int>(std::ceil(size.x / cell_)));
  nz_ = std::max(1, static_cast<int>(std::ceil(size.z / cell_)));
  x0_ = box.Min().x;
  z0_ = box.Min().z;
  // Rays start 1 above the highest solid and, with the length below, end 1 under the lowest, so no
  // start lies inside the geometry. RebuildArea repeats both formulas and must keep in step.
  top_ = box.Max().y + 1.0f;
  rayLength_ = size.y + 2.0f;
}

// A counting sort: count the solids per column, sum the counts into starts, then write the
// indices. Afterwards the solids of a bin lie in binItems_ from binStart_[bin] up to binStart_[bin
// + 1]. Only the given window of columns is covered, so BakeColumn must stay within it.
void NavMesh::BinSolids(int ix0, int iz0, int ix1, int iz1) {
  // Each solid goes to the columns whose ray or clearance box its bounds can reach.
  const float pad = std::max(agentRadius, 0.01f) + 1e-3f;
  binX0_ = ix0;
  binZ0_ = iz0;
  binNx_ = ix1 - ix0 + 1;
  const int nz = iz1 - iz0 + 1;
  binStart_.assign(static_cast<std::size_t>(binNx_) * nz + 1, 0);
  auto range = [&](const Solid& s, int& ax, int& az, int& bx, int& bz) {
    Vector3 lo = s.bounds.Min(), hi = s.bounds.Max();
    // The 0.5 is there because a column's ray stands at its centre. With x0_ = 0, cells of 1 and a
    // pad of 0.501, a solid from 3 to 4 goes to columns 1 to 5: rounding outwards may add a column
    // but can't lose one. A solid beyond the window gets an empty range, and the loops skip it.
    ax = std::max(ix0, static_cast<int>(std::floor((lo.x - pad - x0_) / cell_ - 0.5f)));
    bx = std::min(ix1, static_cast<int>(std::ceil((hi.x + pad - x0_) / cell_ - 0.5f)));
    az = std::max(iz0, static_cast<int>(std::floor((lo.z - pad - z0_) / cell_ - 0.5f)));
    bz = std::min(iz1, static_cast<int>(std::ceil((hi.z + pad - z0_) / cell_ - 0.5f)));
  };
  for (const Solid& s : solids_) {
    int ax, az, bx, bz;
    range(s, ax, az, bx, bz);
    for (int z = az; z <= bz; ++z)
      for (int x = ax; x <= bx; ++x) ++binStart_[(z - iz0) * binNx_ + (x - ix0) + 1];
  }
  for (std::size_t i = 1; i < binStart_.size(); ++i) binStart_[i] += binStart_[i - 1];
  binItems_.assign(static_cast<std::size_t>(binStart_.back()), 0);
  // A separate copy moves along as the write position, since binStart_ itself must keep the starts
  // for the lookups.
  std::vector<std::int32_t> fill(binStart_.begin(), binStart_.end() - 1);
  for (std::size_t k = 0; k < solids_.size(); ++k) {
    int ax, az, bx, bz;
    // The same range as in the counting pass, or the writes would run into the next bin. Solids
    // are taken by rising index, so each bin's list is sorted too.
    range(solids_[k], ax, az, bx, bz);
    for (int z = az; z <= bz; ++z)
      for (int x = ax; x <= bx; ++x) binItems_[fill[(z - iz0) * binNx_ + (x - ix0)]++] = static_cast<std::int32_t>(k);
  }
}

// Tells whether the upright box with centre pc and half sizes pe touches any solid of the bin,
// stopping at the first that does. The bin must be that of the column under pc, because solids of
// other bins are not looked at.
bool NavMesh::ProbeBlocked(int bin, Vector3 pc, Vector3 pe) {
  const Vector3 lo = pc - pe, hi = pc + pe;
  bool mesh = false;
  for (int k = binStart_[bin]; k < binStart_[bin + 1]; ++k) {
    const Solid& s = solids_[binItems_[k]];
    // The comparisons are strict, so bounds that only touch go on to the exact test, which decides
    // what a touch means.
    if (s.bounds.Min().x > hi.x || s.bounds.Max().x < lo.x || s.bounds.Min().z > hi.z || s.bounds.Max().z < lo.z ||
        s.bounds.Min().y > hi.y || s.bounds.Max().y < lo.y)
      continue;
    switch (static_cast<ColliderShape>(s.kind)) {
      case ColliderShape::Box: {
        // Separating axes of an upright box and a turned one, with the physics' own box test's
        // rules: touching faces count as touching, and edge axes get a little slack.
        Vector3 t = s.c - pc;
        float R[3][3], A[3][3];
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 3; ++j) {
            R[i][j] = s.axis[j][i];
            A[i][j] = std::fabs(R[i][j]);
          }
        bool apart = false;
        int flush = 0;  // sides that only touch: two of them meet in a line, which the physics lets pass
        for (int i = 0; i < 3 && !apart; ++i) {
          // The probe's sides are the world axes, so t needs no turning here. For an unturned
          // solid of half size 1 and a probe of 0.5 the reach is 1.5: a distance of 1.6 is apart,
          // exactly 1.5 is flush.
          const float reach = pe[i] + s.h.x * A[i][0] + s.h.y * A[i][1] + s.h.z * A[i][2];
          apart = std::fabs(t[i]) > reach;
          flush += std::fabs(t[i]) == reach;
        }
        apart = apart || flush >= 2;
        // Flush on one side: whether that blocks turns on the physics' contact clipping, so ask it.
        if (!apart && flush == 1) {
          // Only this solid counts in the answer, as the others in the bin get their own turn. If
          // it isn't among the overlaps, the break leads on to the next solid.
          for (Collider* o : engine_.Service<Physics>().OverlapBox(pc, pe, Quaternion::identity(), walkableMask, false))
            if (o == s.collider) return true;
          break;
        }
        // Next the solid's own face directions, with t and the probe's half sizes projected onto
        // each.
        for (int j = 0; j < 3 && !apart; ++j) {
          float tj = t.x * R[0][j] + t.y * R[1][j] + t.z * R[2][j];
          apart = std::fabs(tj) > pe.x * A[0][j] + pe.y * A[1][j] + pe.z * A[2][j] + s.h[j];
        }
        // Last the nine cross products of an edge of each box, which catch boxes that pass edge to
        // edge although no face direction parts them.
        for (int i = 0; i < 3 && !apart; ++i) {
          const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
          for (int j = 0; j < 3 && !apart; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // For nearly parallel edges the cross product shrinks to almost nothing, and rounding
            // alone could look like a gap. The slack outweighs that noise.
            constexpr float kFudge = 1e-5f;
            float ra = pe[i1] * (A[i2][j] + kFudge) + pe[i2] * (A[i1][j] + kFudge);
            float rb = s.h[j1] * (A[i][j2] + kFudge) + s.h[j2] * (A[i][j1] + kFudge);
            float d = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            apart = std::fabs(d) - (ra + rb) > 1.1920929e-7f;
          }
        }
        if (!apart) return true;
        break;
      }
      case ColliderShape::Sphere:
        if (PointBoxDistanceSq(s.a, lo, hi) <= s.r * s.r) return true;
        break;
      case ColliderShape::Capsule: {
        // The distance from the box along the segment is convex: a golden-section search finds its least.
        const float r2 = s.r * s.r;
        auto f = [&](float u) { return PointBoxDistanceSq(s.a + (s.b - s.a) * u, lo, hi); };
        float a = 0.0f, b = 1.0f;
        // The ends are tried first because the search below only samples points between them.
        if (f(a) <= r2 || f(b) <= r2) return true;
        // With this ratio one of the two inner points is used again after each cut, so a step
        // costs one new distance. The interval shrinks to 0.618 of its length each time and passes
        // 1e-6 after 29 steps, well within the 40 allowed.
        const float g = 0.618034f;
        float u1 = b - g * (b - a), u2 = a + g * (b - a), f1 = f(u1), f2 = f(u2);
        for (int it = 0; it < 40 && b - a > 1e-6f; ++it) {
          if (std::min(f1, f2) <= r2) return true;
          // With f1 below f2 the least value can't lie beyond u2, so that end is cut off;
          // otherwise the part before u1 goes.
          if (f1 < f2) {
            b = u2;
            u2 = u1;
            f2 = f1;
            u1 = b - g * (b - a);
            f1 = f(u1);
          } else {
            a = u1;
            u1 = u2;
            f1 = f2;
            u2 = a + g * (b - a);
            f2 = f(u2);
          }
        }
        if (std::min(f1, f2) <= r2) return true;
        break;
      }
      case ColliderShape::Mesh: mesh = true; break;
    }
  }
  // Meshes are only noted in the loop and asked about once at the end: one query answers for all
  // of them, and is spared when a simpler shape already blocks.
  if (mesh) {
    for (Collider* o : engine_.Service<Physics>().OverlapBox(pc, pe, Quaternion::identity(), walkableMask, false))
      if (IsStaticGeometry(o) && o->Shape() == ColliderShape::Mesh) return true;
  }
  return false;
}

// Finds the heights in one column where an agent can stand: every surface under the ray that is
// flat enough and has room above it. Both ways of probing apply the same slope limit and clearance
// box. Unless probeWithPhysics is set, BinSolids must have run for a window holding this column.
void NavMesh::BakeColumn(int ix, int iz, std::vector<float>& floors) {
  floors.clear();
  Physics& physics = engine_.Service<Physics>();
  // The slope becomes the least upward part of a normal: 45 degrees gives 0.707. The cap of 89
  // keeps it above zero, so a vertical wall is no floor.
  const float cosSlope = std::cos(std::clamp(maxSlope, 0.0f, 89.0f) * Mathf::Deg2Rad);
  // The clearance box runs from maxClimb above the floor to agentHeight. For a height of 2 and a
  // climb of 0.4 the half is 0.8 and the centre 1.2 up, covering 0.4 to 2.0; lower things count as
  // steps and don't block.
  const float clearHalf = std::max(agentHeight - maxClimb, 0.1f) * 0.5f;
  const float r = std::max(agentRadius, 0.01f);
  const float x = x0_ + (static_cast<float>(ix) + 0.5f) * cell_;
  const float z = z0_ + (static_cast<float>(iz) + 0.5f) * cell_;
  if (probeWithPhysics) {
    // One physics ray down the column, and a box query above every floor it finds.
    for (const RaycastHit& h : physics.RaycastAll({x, top_, z}, Vector3::down(), rayLength_, walkableMask, false)) {
      if (!IsStaticGeometry(h.collider) || h.normal.y < cosSlope) continue;
      float y = h.point.y;
      bool blocked = false;
      for (Collider* o : physics.OverlapBox({x, y + maxClimb + clearHalf, z}, {r, clearHalf, r}, Quaternion::identity(),
                                            walkableMask, false))
        if (IsStaticGeometry(o)) {
          blocked = true;
          break;
        }
      if (!blocked) floors.push_back(y);
    }
    return;
  }
  // Bins are numbered from the corner of the window last given to BinSolids, not from the corner
  // of the grid.
  const int bin = (iz - binZ0_) * binNx_ + (ix - binX0_);
  const Vector3 o{x, top_, z};
  hits_.clear();
  bool mesh = false;
  for (int k = binStart_[bin]; k < binStart_[bin + 1]; ++k) {
    const int si = binItems_[k];
    const Solid& s = solids_[si];
    if (!s.rayable) continue;
    if (x < s.bounds.Min().x || x > s.bounds.Max().x || z < s.bounds.Min().z || z > s.bounds.Max().z) continue;
    if (s.kind == static_cast<int>(ColliderShape::Box) && !(x >= s.rayLoX && x < s.rayHiX && z >= s.rayLoZ && z < s.rayHiZ))
      continue;
    float t = -1.0f, ny = 0.0f;
    switch (static_cast<ColliderShape>(s.kind)) {
      case ColliderShape::Box: {
        // Slabs in the box's frame, as the physics ray test does.
        float tEnter = -1e30f, tExit = 1e30f;
        int axis = -1;
        float sign = 1.0f;
        bool miss = false;
        for (int a = 0; a < 3 && !miss; ++a) {
          float lo = Vector3::Dot(o - s.c, s.axis[a]), ld = -s.axis[a].y, h = s.h[a];
          // The ray runs along this pair of faces: it is between them for its whole length or
          // misses the box, and dividing by ld would blow up.
          if (std::fabs(ld) < 1e-12f) {
            miss = lo < -h || lo > h;
            continue;
          }
          float inv = 1.0f / ld;
          // The sign tells which face is entered. For an upright box of half height 1 with the ray
          // 5 above its centre, t0 = 6 and t1 = 4; they swap, so the ray enters at 4 through the
          // upper face with sign +1 and ny = 1.
          float t0 = (-h - lo) * inv, t1 = (h - lo) * inv, sg = -1.0f;
          if (t0 > t1) {
            std::swap(t0, t1);
            sg = 1.0f;
          }
          if (t0 > tEnter) {
            tEnter = t0;
            axis = a;
            sign = sg;
          }
          tExit = std::min(tExit, t1);
          miss = tEnter > tExit;
        }
        // A ray that starts inside the box or past it has no entry in front of it. The break
        // leaves t at -1, and no hit is recorded.
        if (miss || axis < 0 || tEnter <= 0.0f || tEnter > rayLength_) break;
        t = tEnter;
        ny = s.axis[axis].y * sign / std::max(s.axis[axis].magnitude(), 1e-12f);
        break;
      }
      case ColliderShape::Sphere:
      case ColliderShape::Capsule: {
        const Vector3 d = Vector3::down();
        Vector3 ba = s.b - s.a, oa = o - s.a;
        float baba = ba.sqrMagnitude();
        auto closest = [&](Vector3 p) {
          if (baba < 1e-12f) return s.a;
          return s.a + ba * std::clamp(Vector3::Dot(p - s.a, ba) / baba, 0.0f, 1.0f);
        };
        // A start inside the shape is a miss, the same rule RaySphere has.
        if ((o - closest(o)).sqrMagnitude() <= s.r * s.r) break;
        if (baba < 1e-12f) {
          t = RaySphere(s.a, s.r, o, d);
        } else {
          float bard = Vector3::Dot(ba, d), baoa = Vector3::Dot(ba, oa), rdoa = Vector3::Dot(d, oa), oaoa = oa.sqrMagnitude();
          float a = baba - bard * bard;
          bool side = false;
          // a falls to zero as the capsule comes upright. A ray from above then runs along the
          // side and can only meet an end, so the division by a is skipped.
          if (a > 1e-9f * baba) {
            float b = baba * rdoa - baoa * bard;
            float c = baba * oaoa - baoa * baoa - s.r * s.r * baba;
            float h = b * b - a * c;
            if (h >= 0.0f) {
              float ts = (-b - std::sqrt(h)) / a;
              float y = baoa + ts * bard;
              // y is the place along the segment, scaled by its squared length. Outside 0 to baba
              // the ray met the endless cylinder beyond the capsule, and the round ends decide
              // instead.
              if (y > 0.0f && y < baba && ts > 0.0f) {
                t = ts;
                side = true;
              }
            }
          }
          if (!side) {
            float t1 = RaySphere(s.a, s.r, o, d), t2 = RaySphere(s.b, s.r, o, d);
            // A miss is -1 and would win a plain minimum, so it is sorted out before the nearer
            // end is taken.
            t = t1 < 0.0f ? t2 : (t2 < 0.0f ? t1 : std::min(t1, t2));
          }
        }
        if (t <= 0.0f || t > rayLength_) {
          t = -1.0f;
          break;
        }
        Vector3 p = o + d * t;
        // The normal points from the nearest place on the segment to the hit, which is right for
        // the side, the ends and a sphere alike.
        ny = (p - closest(p)).normalized().y;
        break;
      }
      case ColliderShape::Mesh: mesh = true; break;
    }
    if (t > 0.0f) hits_.push_back({t, si, ny});
  }
  if (mesh) {
    for (const RaycastHit& h : physics.RaycastAll(o, Vector3::down(), rayLength_, walkableMask, false)) {
      if (!IsStaticGeometry(h.collider) || h.collider->Shape() != ColliderShape::Mesh) continue;
      // The index is looked up only to order equal distances like the other solids. A collider
      // that isn't found gets the list's size and sorts last.
      std::int32_t si = 0;
      while (si < static_cast<std::int32_t>(solids_.size()) && solids_[si].collider != h.collider) ++si;
      hits_.push_back({h.distance, si, h.normal.y});
    }
  }
  // Nearest first; equal distances in registration order, as the physics reports them.
  std::sort(hits_.begin(), hits_.end(), [](const Hit& p, const Hit& q) {
    if (p.t != q.t) return p.t < q.t;
    return p.solid < q.solid;
  });
  // Every hit is tried, not just the nearest, so a bridge and the ground under it both become
  // floors. A surface buried in another solid drops out through the clearance test.
  for (const Hit& h : hits_) {
    if (h.ny < cosSlope) continue;
    float y = top_ - h.t;
    if (!ProbeBlocked(bin, {x, y + maxClimb + clearHalf, z}, {r, clearHalf, r})) floors.push_back(y);
  }
}

// Bakes everything afresh unless a kept bake has the same key, in which case that one is copied
// back. The version goes up either way, and also when there is nothing to walk on.
void NavMesh::Build() {
  Physics& physics = engine_.Service<Physics>();
  physics.SyncTransforms();
  built_ = true;
  reused_ = false;
  ++buildVersion_;
  cells_.clear();
  cellColumn_.clear();
  columnStart_.clear();
  nx_ = nz_ = 0;

  Bounds box{};
  std::vector<std::uint32_t> key;
  const bool any = GatherSolids(key, box);
  area_ = box;
  // Left empty when there is no geometry, which also sends a later RebuildArea to a full bake.
  key_.clear();
  if (!any) {
    // No regions still need the closing entry, since a region's cells end where the next start
    // lies.
    regionStart_.assign(1, 0);
    regionCells_.clear();
    BuildRects();
    return;
  }
  for (std::size_t i = 0; i < bakes_.size(); ++i) {
    // The whole keys are compared, not a hash, so two different levels can't be taken for each
    // other.
    if (bakes_[i].key != key) continue;
    // The same geometry as a bake kept from before (a reload of the same map).
    std::rotate(bakes_.begin(), bakes_.begin() + static_cast<std::ptrdiff_t>(i), bakes_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    // Taken after the rotation, which put the match in front. The list thus runs from latest used
    // to longest unused, and Keep drops from its end.
    const Bake& b = bakes_.front();
    area_ = b.area;
    cell_ = b.cell;
    x0_ = b.x0;
    z0_ = b.z0;
    nx_ = b.nx;
    nz_ = b.nz;
    columnStart_ = b.columnStart;
    cellColumn_ = b.cellColumn;
    cells_ = b.cells;
    rectOf_ = b.rectOf;
    regionStart_ = b.regionStart;
    regionCells_ = b.regionCells;
    rects_ = b.rects;
    portals_ = b.portals;
    key_ = std::move(key);
    reused_ = true;
    // These arrays hold one entry per rectangle and must follow the size of the restored rects_.
    // The marks and stamp_ go back to zero together, so none is left from an earlier search.
    g_.assign(rects_.size(), 0.0f);
    entryX_.assign(rects_.size(), 0.0f);
    entryZ_.assign(rects_.size(), 0.0f);
    parent_.assign(rects_.size(), -1);
    seen_.assign(rects_.size(), 0);
    closed_.assign(rects_.size(), 0);
    stamp_ = 0;
    return;
  }
  SetUpGrid(box);
  if (!probeWithPhysics) BinSolids(0, 0, nx_ - 1, nz_ - 1);
  // The extra entry at the end lets the last column be read like any other, from columnStart_[col]
  // up to columnStart_[col + 1].
  columnStart_.assign(static_cast<std::size_t>(nx_) * nz_ + 1, 0);
  std::vector<float> floors;
  for (int iz = 0; iz < nz_; ++iz) {
    for (int ix = 0; ix < nx_; ++ix) {
      const int col = iz * nx_ + ix;
      columnStart_[col] = static_cast<std::int32_t>(cells_.size());
      BakeColumn(ix, iz, floors);
      for (float y : floors) {
        Cell c{};
        c.y = y;
        cells_.push_back(c);
        cellColumn_.push_back(col);
      }
    }
  }
  columnStart_[static_cast<std::size_t>(nx_) * nz_] = static_cast<std::int32_t>(cells_.size());
  FinishBuild();
  // Keep copies the members as they stand, so it has to come after FinishBuild has made the links,
  // regions and rectangles.
  Keep(std::move(key));
}

// Bakes only the columns near the changed box and carries over the other heights. For a solid that
// moved, the box must take in both its old and its new place, or the old floor stays.
void NavMesh::RebuildArea(const Bounds& changed) {
  if (!built_ || columnStart_.empty()) {
    Build();
    return;
  }
  Physics& physics = engine_.Service<Physics>();
  physics.SyncTransforms();
  Bounds box{};
  std::vector<std::uint32_t> key;
  // A changed extent moves the whole grid: only a full bake gives the same answer then.
  if (!GatherSolids(key, box) || key_.empty() || !std::equal(key.begin(), key.begin() + 7, key_.begin()) ||
      !SameBox(box, area_)) {
    // Taken when nothing static is left, no key is held from before, or a setting or the extent
    // differs. Build gathers the solids again by itself.
    Build();
    return;
  }
  ++buildVersion_;
  reused_ = false;
  // Set here even though the extent is unchanged, because a bake copied back in Build does not
  // restore these two.
  top_ = box.Max().y + 1.0f;
  rayLength_ = box.Size().y + 2.0f;
  // The radius is how far a clearance box reaches sideways; the extra cell covers rounding. A
  // change from x = 4 to 5 with x0_ = 0, cells of 0.5 and a radius of 0.5 bakes columns 6 to 12.
  const float pad = std::max(agentRadius, 0.01f) + cell_;
  Vector3 lo = changed.Min(), hi = changed.Max();
  const int ix0 = std::clamp(static_cast<int>(std::floor((lo.x - pad - x0_) / cell_)), 0, nx_ - 1);
  const int ix1 = std::clamp(static_cast<int>(std::ceil((hi.x + pad - x0_) / cell_)), 0, nx_ - 1);
  const int iz0 = std::clamp(static_cast<int>(std::floor((lo.z - pad - z0_) / cell_)), 0, nz_ - 1);
  const int iz1 = std::clamp(static_cast<int>(std::ceil((hi.z + pad - z0_) / cell_)), 0, nz_ - 1);
  if (!probeWithPhysics) BinSolids(ix0, iz0, ix1, iz1);
  // Columns outside the area keep their floors; the rest are baked again.
  std::vector<Cell> cells;
  std::vector<std::int32_t> start(columnStart_.size(), 0), column;
  cells.reserve(cells_.size() + 64);
  column.reserve(cells_.size() + 64);
  std::vector<float> floors;
  for (int iz = 0; iz < nz_; ++iz) {
    for (int ix = 0; ix < nx_; ++ix) {
      const int col = iz * nx_ + ix;
      // Starts are written for untouched columns as well, since a floor gained or lost earlier
      // shifts every index after it. That is why only heights are carried over and FinishBuild
      // makes all links again.
      start[col] = static_cast<std::int32_t>(cells.size());
      floors.clear();
      if (ix >= ix0 && ix <= ix1 && iz >= iz0 && iz <= iz1) BakeColumn(ix, iz, floors);
      else
        for (int k = columnStart_[col]; k < columnStart_[col + 1]; ++k) floors.push_back(cells_[k].y);
      for (float y : floors) {
        Cell c{};
        c.y = y;
        cells.push_back(c);
        column.push_back(col);
      }
    }
  }
  start.back() = static_cast<std::int32_t>(cells.size());
  // Swapped only after the loop, which still reads the old heights and starts.
  cells_.swap(cells);
  columnStart_.swap(start);
  cellColumn_.swap(column);
  FinishBuild();
  Keep(std::move(key));
}

// Makes everything that rests on cell indices: links, regions and the region lists. cells_,
// cellColumn_ and columnStart_ must be complete and agree with each other before the call.
void NavMesh::FinishBuild() {
  for (Cell& c : cells_) {
    std::fill(std::begin(c.link), std::end(c.link), -1);
    c.region = -1;
  }
  // Links to neighbouring columns within a step's height; diagonals only past two open sides.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < cells_.size(); ++i) {
      Cell& c = cells_[i];
      int col = cellColumn_[i];
      int cx = col % nx_, cz = col / nx_;
      for (int d = pass == 0 ? 0 : 4; d < (pass == 0 ? 4 : 8); ++d) {
        int ox = cx + kDx[d], oz = cz + kDz[d];
        if (ox < 0 || oz < 0 || ox >= nx_ || oz >= nz_) continue;
        // Needs the cell's own side links, which the first pass has set. It keeps a diagonal step
        // from cutting across a corner or a drop.
        if (d >= 4 && (c.link[SideOf(kDx[d], 0)] < 0 || c.link[SideOf(0, kDz[d])] < 0)) continue;
        int ocol = oz * nx_ + ox;
        // The limit tightens with each match, so the floor nearest in height wins. With a climb of
        // 0.4 and floors 0.3 above and 0.1 below, the lower is linked. The small addition lets a
        // step of exactly maxClimb pass despite rounding.
        float best = maxClimb + 1e-4f;
        for (int k = columnStart_[ocol]; k < columnStart_[ocol + 1]; ++k) {
          float dy = std::fabs(cells_[k].y - c.y);
          if (dy <= best) {
            best = dy;
            c.link[d] = k;
          }
        }
      }
    }
  }
  // Regions: cells that can reach one another.
  int region = 0;
  std::vector<std::int32_t> stack;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    if (cells_[i].region >= 0) continue;
    stack.assign(1, static_cast<std::int32_t>(i));
    // Cells are marked when pushed, not when popped, so none is stacked twice. The stack is a
    // vector because recursion could run too deep on a large level.
    cells_[i].region = region;
    while (!stack.empty()) {
      int n = stack.back();
      stack.pop_back();
      for (int d = 0; d < 8; ++d) {
        int m = cells_[n].link[d];
        if (m >= 0 && cells_[m].region < 0) {
          cells_[m].region = region;
          stack.push_back(m);
        }
      }
    }
    ++region;
  }
  regionStart_.assign(static_cast<std::size_t>(region) + 1, 0);
  // The same counting sort as in BinSolids: regions of 3 and 2 cells give the starts 0, 3, 5.
  for (const Cell& c : cells_) ++regionStart_[c.region + 1];
  for (int k = 0; k < region; ++k) regionStart_[k + 1] += regionStart_[k];
  regionCells_.assign(cells_.size(), 0);
  std::vector<std::int32_t> fill(regionStart_.begin(), regionStart_.end() - 1);
  for (std::size_t i = 0; i < cells_.size(); ++i) regionCells_[fill[cells_[i].region]++] = static_cast<std::int32_t>(i);
  BuildRects();
}

// Stores the current bake at the front of bakes_ and drops the last one beyond kKeptBakes. The
// members are copied, so later changes to them leave the kept bake as it was.
void NavMesh::Keep(std::vector<std::uint32_t> key) {
  key_ = key;
  for (std::size_t i = 0; i < bakes_.size(); ++i)
    if (bakes_[i].key == key) {
      // RebuildArea doesn't search the kept bakes, so it can arrive at a key already here, for
      // instance when a solid goes back to its old place. The older one goes, and keys stay
      // unique.
      bakes_.erase(bakes_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  // The values are matched by position, so their order must follow that of Bake. The key is moved
  // from only now, after key_ and the search have used it.
  Bake b{std::move(key), area_, cell_, x0_, z0_, nx_, nz_, columnStart_, cellColumn_, rectOf_, regionStart_,
         regionCells_, cells_, rects_, portals_};
  bakes_.insert(bakes_.begin(), std::move(b));
  if (bakes_.size() > kKeptBakes) bakes_.pop_back();
}

}  // namespace platform

/*
 * Turns the scene's renderers, lines and particles into flat arrays ready to draw. DrawList::Build
 * filters renderers by mask, pass and bounding sphere, collects the survivors in scratch arrays,
 * sorts small keyed items and then copies the instance data out in sorted order, opening a batch
 * at each key change. The two quad functions expand lines and particles into plain triangles in
 * one shared vertex format. BuildLineQuads empties its output while AppendParticleQuads adds to
 * it, so lines must come first when both fill the same vector.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/RenderScene.h"

namespace platform {

namespace {

void Put(float* dst, Color c) {
  dst[0] = c.r;
  dst[1] = c.g;
  dst[2] = c.b;
  dst[3] = c.a;
}

std::uint64_t DrawOrder(BlendMode b) {
  switch (b) {
    case BlendMode::Opaque: return 0;
    case BlendMode::Decal: return 1;
    case BlendMode::Transparent: return 2;
    case BlendMode::Additive: return 3;
  }
  return 0;
}

}  // namespace

// Batches keep raw mesh pointers taken from the renderers, so those meshes must stay alive as long
// as the list is used.
void DrawList::Build(const RenderScene& scene, const Frustum& view, unsigned cullingMask, DrawPass pass, Vector3 eye) {
  instances.clear();
  batches.clear();
  items_.clear();
  scratch_.clear();
  meshes_.clear();
  triangles = 0;
  // Stands in for a missing material, so such a renderer draws with the default opaque look.
  static const Material fallback{};
  for (const MeshRenderer* r : scene.Renderers()) {
    const Mesh* mesh = r->mesh.get();
    if (!mesh || mesh->indices.empty()) continue;
    if ((cullingMask & Layers::Mask(r->gameObject->layer)) == 0) continue;
    const Material& mat = r->material ? *r->material : fallback;
    if (pass == DrawPass::Color && r->shadowCasting == ShadowCastingMode::ShadowsOnly) continue;
    if (pass == DrawPass::Shadow && (r->shadowCasting == ShadowCastingMode::Off ||
                                     mat.blend == BlendMode::Additive || mat.blend == BlendMode::Decal))
      continue;

    const Transform& t = *r->transform;
    Vector3 scale = t.LossyScale();
    Matrix4x4 model = Matrix4x4::TRS(t.Position(), t.Rotation(), scale);
    Vector3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
    Vector3 centre = model.MultiplyPoint3x4((lo + hi) * 0.5f);
    // The largest absolute scale keeps the sphere big enough on every axis: a unit cube scaled by
    // (1, -3, 2) has a half diagonal of 0.866 and gets a radius of about 2.6.
    float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    float radius = (hi - lo).magnitude() * 0.5f * s;
    if (!view.Intersects(centre, radius)) continue;

    InstanceData d;
    std::copy(model.m, model.m + 16, d.model);
    Put(d.color, mat.color);
    Put(d.emission, mat.emission);
    // The flags are added as 1 and 2, so the sum is 0 to 3 and both can be recovered; an unlit
    // surface that takes no shadows stores 3.
    d.emission[3] = (mat.unlit ? InstanceData::kUnlit : 0.0f) + (r->receiveShadows ? 0.0f : InstanceData::kNoShadowReceive);
    d.params[0] = static_cast<float>(mat.texture);
    d.params[1] = mat.textureScale;
    d.params[2] = mat.textureContrast;
    d.params[3] = mat.smoothness;
    // Drawing order in the top bits: opaque, decals on it, then see-through work; the mesh id groups.
    std::uint64_t order = pass == DrawPass::Shadow ? 0 : DrawOrder(mat.blend);
    std::uint64_t mirrored = scale.x * scale.y * scale.z < 0.0f ? 1 : 0;
    // The key decides both order and batching. A mirrored decal of mesh id 5 gets order 1, blend 3
    // and bit 47 set, giving 0x0103800000000005. The id is masked to 47 bits so that it cannot
    // spill into the mirrored bit.
    std::uint64_t key = (order << 56) | (static_cast<std::uint64_t>(mat.blend) << 48) | (mirrored << 47) |
                        (mesh->Id() & 0x00007FFFFFFFFFFFull);
    // Opaque work keeps scene order; see-through work goes far to near.
    float depth = mat.blend == BlendMode::Opaque || pass == DrawPass::Shadow ? 0.0f : -(centre - eye).sqrMagnitude();
    // The index is taken before the pushes below, and scratch_ and meshes_ grow together, so it
    // addresses the same renderer in both. Sorting these items avoids moving the 112-byte
    // instances.
    items_.push_back({key, depth, static_cast<std::uint32_t>(scratch_.size())});
    scratch_.push_back(d);
    meshes_.push_back(mesh);
  }
  // Stable so that instances of one batch keep scene order and output is deterministic.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const Item& a, const Item& b) { return a.key != b.key ? a.key < b.key : a.depth < b.depth; });
  instances.reserve(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    if (batches.empty() || (i > 0 && items_[i - 1].key != it.key)) {
      DrawBatch b;
      b.mesh = meshes_[it.index];
      // Read from bits 48 to 55, which hold the enum value itself; the order bits above use a
      // different numbering.
      b.blend = static_cast<BlendMode>((it.key >> 48) & 0xFF);
      b.mirrored = ((it.key >> 47) & 1) != 0;
      b.first = static_cast<std::uint32_t>(instances.size());
      batches.push_back(b);
    }
    batches.back().count++;
    triangles += static_cast<long>(meshes_[it.index]->TriangleCount());
    instances.push_back(scratch_[it.index]);
  }
}

void BuildLineQuads(const RenderScene& scene, Vector3 eye, unsigned cullingMask, std::vector<LineVertex>& out) {
  out.clear();
  for (const LineRenderer* l : scene.Lines()) {
    if ((cullingMask & Layers::Mask(l->gameObject->layer)) == 0) continue;
    Vector3 a = l->WorldPosition(0), b = l->WorldPosition(1);
    Vector3 along = b - a;
    // A line shorter than a millionth of a metre has no usable direction to widen across.
    if (along.sqrMagnitude() < 1e-12f) continue;
    // Widen across the line, perpendicular to the view ray, so the strip faces the eye.
    Vector3 side = Vector3::Cross(along, eye - a).normalized();
    // The cross product vanishes when the eye lies on the line's axis, so world up takes over, and
    // a fixed axis when the line is vertical as well.
    if (side.sqrMagnitude() == 0.0f) side = Vector3::Cross(along, Vector3::up()).normalized();
    if (side.sqrMagnitude() == 0.0f) side = Vector3::right();
    // The view ray differs at each end, so the far end gets its own sideways direction.
    Vector3 sideB = Vector3::Cross(along, eye - b).normalized();
    if (sideB.sqrMagnitude() == 0.0f) sideB = side;
    Vector3 a0 = a - side * (l->startWidth * 0.5f), a1 = a + side * (l->startWidth * 0.5f);
    Vector3 b0 = b - sideB * (l->endWidth * 0.5f), b1 = b + sideB * (l->endWidth * 0.5f);
    auto v = [&](Vector3 p, Color c) {
      out.push_back({{p.x, p.y, p.z}, {c.r, c.g, c.b, c.a}});
    };
    v(a0, l->startColor);
    v(b0, l->endColor);
    v(b1, l->endColor);
    v(a0, l->startColor);
    v(b1, l->endColor);
    v(a1, l->startColor);
  }
}

// All squares share the given axes, so they lie parallel to the view plane instead of each turning
// toward the eye.
void AppendParticleQuads(const RenderScene& scene, Vector3 right, Vector3 up, unsigned cullingMask,
                         std::vector<LineVertex>& out) {
  for (const ParticleBurst* b : scene.Particles()) {
    if ((cullingMask & Layers::Mask(b->gameObject->layer)) == 0) continue;
    for (const ParticleBurst::Particle& p : b->Particles()) {
      Color c = b->ColorOf(p);
      float h = b->SizeOf(p) * 0.5f;
      Vector3 r = right * h, u = up * h, o = p.position;
      Vector3 corners[6] = {o - r - u, o + r - u, o + r + u, o - r - u, o + r + u, o - r + u};
      for (const Vector3& q : corners) out.push_back({{q.x, q.y, q.z}, {c.r, c.g, c.b, c.a}});
    }
  }
}

}  // namespace platform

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

void PlaceRenderers(const RenderScene& scene, std::vector<PlacedRenderer>& out, bool kept) {
  static const Material fallback{};
  std::size_t n = 0;
  const std::size_t before = kept ? out.size() : 0;
  if (!kept) out.clear();
  for (const MeshRenderer* r : scene.Renderers()) {
    const Mesh* mesh = r->mesh.get();
    if (!mesh || mesh->indices.empty()) continue;
    const Material& mat = r->material ? *r->material : fallback;
    if (n == out.size()) out.emplace_back();
    PlacedRenderer& p = out[n++];
    const Transform& t = *r->transform;
    InstanceData& d = p.instance;
    if (!(n <= before && p.renderer == r && p.mesh == mesh && p.version == t.Version())) {
      p.renderer = r;
      p.mesh = mesh;
      Vector3 scale = t.LossyScale();
      Matrix4x4 model = Matrix4x4::TRS(t.Position(), t.Rotation(), scale);
      p.version = t.Version();
      Vector3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
      p.centre = model.MultiplyPoint3x4((lo + hi) * 0.5f);
      float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
      p.radius = (hi - lo).magnitude() * 0.5f * s;
      p.mirrored = scale.x * scale.y * scale.z < 0.0f;
      std::copy(model.m, model.m + 16, d.model);
    }
    // The look and the layer are read afresh: the game changes them without moving anything.
    p.blend = mat.blend;
    p.layerMask = Layers::Mask(r->gameObject->Layer());
    Put(d.color, mat.color);
    Put(d.emission, mat.emission);
    d.emission[3] = (mat.unlit ? InstanceData::kUnlit : 0.0f) + (r->receiveShadows ? 0.0f : InstanceData::kNoShadowReceive);
    d.params[0] = static_cast<float>(mat.texture);
    d.params[1] = mat.textureScale;
    d.params[2] = mat.textureContrast;
    d.params[3] = mat.smoothness;
  }
  out.resize(n);
}

void DrawList::Build(const RenderScene& scene, const Frustum& view, unsigned cullingMask, DrawPass pass, Vector3 eye) {
  PlaceRenderers(scene, placed_);
  Build(placed_, view, cullingMask, pass, eye);
}

void DrawList::Build(const std::vector<PlacedRenderer>& placed, const Frustum& view, unsigned cullingMask,
                     DrawPass pass, Vector3 eye) {
  instances.clear();
  batches.clear();
  items_.clear();
  chosen_.clear();
  triangles = 0;
  for (const PlacedRenderer& p : placed) {
    if ((cullingMask & p.layerMask) == 0) continue;
    const MeshRenderer* r = p.renderer;
    if (pass == DrawPass::Color && r->shadowCasting == ShadowCastingMode::ShadowsOnly) continue;
    if (pass == DrawPass::Shadow && (r->shadowCasting == ShadowCastingMode::Off || p.blend == BlendMode::Additive ||
                                     p.blend == BlendMode::Decal))
      continue;
    if (!view.Intersects(p.centre, p.radius)) continue;
    // Drawing order in the top bits: opaque, decals on it, then see-through work; the mesh id groups.
    std::uint64_t order = pass == DrawPass::Shadow ? 0 : DrawOrder(p.blend);
    std::uint64_t mirrored = p.mirrored ? 1 : 0;
    std::uint64_t key = (order << 56) | (static_cast<std::uint64_t>(p.blend) << 48) | (mirrored << 47) |
                        (p.mesh->Id() & 0x00007FFFFFFFFFFFull);
    // Opaque work keeps scene order; see-through work goes far to near.
    float depth = p.blend == BlendMode::Opaque || pass == DrawPass::Shadow ? 0.0f : -(p.centre - eye).sqrMagnitude();
    items_.push_back({key, depth, static_cast<std::uint32_t>(chosen_.size())});
    chosen_.push_back(&p);
  }
  // Grouped by key, groups in key order and scene order kept inside each; see-through groups then go
  // far to near: the order of a stable sort by key and depth, at the cost of one pass, as the keys
  // are few (one a batch).
  groups_.clear();
  slot_.clear();
  groupOf_.resize(items_.size());
  std::size_t last = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const std::uint64_t key = items_[i].key;
    if (groups_.empty() || groups_[last].key != key) {
      auto [at, added] = slot_.try_emplace(key, groups_.size());
      if (added) groups_.push_back({key, 0, 0});
      last = at->second;
    }
    groupOf_[i] = static_cast<std::uint32_t>(last);
    ++groups_[last].count;
  }
  std::vector<std::uint32_t> rank(groups_.size());
  for (std::uint32_t g = 0; g < groups_.size(); ++g) rank[g] = g;
  std::sort(rank.begin(), rank.end(), [&](std::uint32_t a, std::uint32_t b) { return groups_[a].key < groups_[b].key; });
  std::uint32_t start = 0;
  for (std::uint32_t g : rank) {
    groups_[g].first = start;
    start += groups_[g].count;
  }
  order_.resize(items_.size());
  for (std::uint32_t g = 0; g < groups_.size(); ++g) groups_[g].count = 0;
  for (std::uint32_t i = 0; i < items_.size(); ++i) {
    Group& g = groups_[groupOf_[i]];
    order_[g.first + g.count++] = i;
  }
  for (const Group& g : groups_) {
    if (g.count < 2 || static_cast<BlendMode>((g.key >> 48) & 0xFF) == BlendMode::Opaque || pass == DrawPass::Shadow)
      continue;
    std::stable_sort(order_.begin() + g.first, order_.begin() + g.first + g.count,
                     [&](std::uint32_t a, std::uint32_t b) { return items_[a].depth < items_[b].depth; });
  }
  instances.reserve(items_.size());
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const Item& it = items_[order_[i]];
    const PlacedRenderer& p = *chosen_[it.index];
    if (batches.empty() || (i > 0 && items_[order_[i - 1]].key != it.key)) {
      DrawBatch b;
      b.mesh = p.mesh;
      b.blend = static_cast<BlendMode>((it.key >> 48) & 0xFF);
      b.mirrored = ((it.key >> 47) & 1) != 0;
      b.first = static_cast<std::uint32_t>(instances.size());
      batches.push_back(b);
    }
    batches.back().count++;
    triangles += static_cast<long>(p.mesh->TriangleCount());
    instances.push_back(p.instance);
  }
}

void BuildLineQuads(const RenderScene& scene, Vector3 eye, unsigned cullingMask, std::vector<LineVertex>& out) {
  out.clear();
  for (const LineRenderer* l : scene.Lines()) {
    if ((cullingMask & Layers::Mask(l->gameObject->Layer())) == 0) continue;
    Vector3 a = l->WorldPosition(0), b = l->WorldPosition(1);
    Vector3 along = b - a;
    if (along.sqrMagnitude() < 1e-12f) continue;
    // Widen across the line, perpendicular to the view ray, so the strip faces the eye.
    Vector3 side = Vector3::Cross(along, eye - a).normalized();
    if (side.sqrMagnitude() == 0.0f) side = Vector3::Cross(along, Vector3::up()).normalized();
    if (side.sqrMagnitude() == 0.0f) side = Vector3::right();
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

void AppendParticleQuads(const RenderScene& scene, Vector3 right, Vector3 up, unsigned cullingMask,
                         std::vector<LineVertex>& out) {
  for (const ParticleBurst* b : scene.Particles()) {
    if ((cullingMask & Layers::Mask(b->gameObject->Layer())) == 0) continue;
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

#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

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

// Four lanes at a time: GCC and Clang lower these to SSE (or WebAssembly SIMD), else to scalar code.
using Floats = float __attribute__((vector_size(16)));
using Ints = std::int32_t __attribute__((vector_size(16)));

Floats Load(const float* p) {
  Floats v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
Floats Splat(float f) { return Floats{f, f, f, f}; }

// Draw keys: drawing order in the top bits (opaque, decals on it, then see-through work), then the
// look and the mesh id, which groups; all ones for a pass that does not draw the renderer. The
// colour pass draws what casts no shadow but not what only casts one; the shadow pass leaves out
// what casts none and the additive and decal looks, which throw no shadow.
void Keys(const PlacedRenderer& p, std::uint64_t& color, std::uint64_t& shadow) {
  const std::uint64_t base = (static_cast<std::uint64_t>(p.blend) << 48) | (std::uint64_t{p.mirrored} << 47) |
                             (p.mesh->Id() & 0x00007FFFFFFFFFFFull);
  const ShadowCastingMode cast = p.renderer->shadowCasting;
  color = cast == ShadowCastingMode::ShadowsOnly ? ~std::uint64_t{0} : (DrawOrder(p.blend) << 56) | base;
  shadow = cast == ShadowCastingMode::Off || p.blend == BlendMode::Additive || p.blend == BlendMode::Decal
               ? ~std::uint64_t{0}
               : base;
}

}  // namespace

void PlacedScene::Place(const RenderScene& scene) {
  static const Material fallback{};
  // Flags by [unlit][takes no shadows].
  static constexpr float kFlags[2][2] = {{0.0f, InstanceData::kNoShadowReceive},
                                         {InstanceData::kUnlit, InstanceData::kUnlit + InstanceData::kNoShadowReceive}};
  // While the list of renderers holds, those that did not move keep their matrices and bounds, here
  // and side by side.
  const bool kept = scene_ == &scene && version_ == scene.RenderersVersion();
  scene_ = &scene;
  version_ = scene.RenderersVersion();
  const std::size_t before = kept ? placed_.size() : 0;
  if (!kept) placed_.clear();
  const std::size_t most = scene.Renderers().size(), room = (most + 3) / 4 * 4;
  for (auto* v : {&x_, &y_, &z_, &radius_}) v->resize(room);
  layers_.resize(room);
  colorKeys_.resize(most);
  shadowKeys_.resize(most);
  std::size_t n = 0;
  for (const MeshRenderer* r : scene.Renderers()) {
    const Mesh* mesh = r->mesh.get();
    if (!mesh || mesh->indices.empty()) continue;
    const Material& mat = r->material ? *r->material : fallback;
    if (n == placed_.size()) placed_.emplace_back();
    PlacedRenderer& p = placed_[n];
    const Transform& t = *r->transform;
    InstanceData& d = p.instance;
    if (!(n < before && p.renderer == r && p.mesh == mesh && p.version == t.Version())) {
      p.renderer = r;
      p.mesh = mesh;
      Vector3 scale = t.LossyScale();
      Matrix4x4 model = Matrix4x4::TRS(t.Position(), t.Rotation(), scale);
      p.version = t.Version();
      Vector3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
      p.centre = model.MultiplyPoint3x4((lo + hi) * 0.5f);
      float sc = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
      p.radius = (hi - lo).magnitude() * 0.5f * sc;
      p.mirrored = scale.x * scale.y * scale.z < 0.0f;
      std::copy(model.m, model.m + 16, d.model);
      x_[n] = p.centre.x;
      y_[n] = p.centre.y;
      z_[n] = p.centre.z;
      radius_[n] = p.radius;
    }
    // The look and the layer are read afresh: the game changes them without moving anything.
    p.blend = mat.blend;
    p.layerMask = Layers::Mask(r->gameObject->Layer());
    Put(d.color, mat.color);
    Put(d.emission, mat.emission);
    d.emission[3] = kFlags[mat.unlit ? 1 : 0][r->receiveShadows ? 0 : 1];
    d.params[0] = static_cast<float>(mat.texture);
    d.params[1] = mat.textureScale;
    d.params[2] = mat.textureContrast;
    d.params[3] = mat.smoothness;
    layers_[n] = p.layerMask;
    Keys(p, colorKeys_[n], shadowKeys_[n]);
    ++n;
  }
  placed_.resize(n);
  colorKeys_.resize(n);
  shadowKeys_.resize(n);
  // The padding's spheres sit on no layer, so that no list ever draws them.
  const std::size_t padded = (n + 3) / 4 * 4;
  for (auto* v : {&x_, &y_, &z_, &radius_}) v->resize(padded);
  layers_.resize(padded);
  for (std::size_t i = n; i < padded; ++i) {
    x_[i] = y_[i] = z_[i] = radius_[i] = 0.0f;
    layers_[i] = 0u;
  }
  Order(passes_[0], colorKeys_);
  Order(passes_[1], shadowKeys_);
}

void PlacedScene::Order(PassOrder& o, const std::vector<std::uint64_t>& keys) {
  if (o.keys == keys) return;
  o.keys = keys;
  // Grouped by key in one pass, the groups then put in key order with scene order kept inside each:
  // the order of a stable sort by key, as the keys are few (one a batch).
  o.runs.clear();
  std::unordered_map<std::uint64_t, std::uint32_t> slot;
  std::vector<std::uint32_t> runOf(keys.size());
  std::uint32_t last = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::uint64_t key = keys[i];
    if (key == kNotDrawn) continue;
    if (o.runs.empty() || o.runs[last].key != key) {
      auto [at, added] = slot.try_emplace(key, static_cast<std::uint32_t>(o.runs.size()));
      if (added) o.runs.push_back({key, 0, 0});
      last = at->second;
    }
    runOf[i] = last;
    ++o.runs[last].count;
  }
  std::vector<std::uint32_t> rank(o.runs.size());
  for (std::uint32_t g = 0; g < rank.size(); ++g) rank[g] = g;
  std::sort(rank.begin(), rank.end(), [&](std::uint32_t a, std::uint32_t b) { return o.runs[a].key < o.runs[b].key; });
  std::uint32_t start = 0;
  for (std::uint32_t g : rank) {
    o.runs[g].first = start;
    start += o.runs[g].count;
    o.runs[g].count = 0;
  }
  o.order.resize(start);
  for (std::uint32_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == kNotDrawn) continue;
    Run& r = o.runs[runOf[i]];
    o.order[r.first + r.count++] = i;
  }
  std::sort(o.runs.begin(), o.runs.end(), [](const Run& a, const Run& b) { return a.key < b.key; });
}

void DrawList::Build(const RenderScene& scene, const Frustum& view, unsigned cullingMask, DrawPass pass, Vector3 eye) {
  placed_.Place(scene);
  Build(placed_, view, cullingMask, pass, eye);
}

void DrawList::Build(const PlacedScene& placed, const Frustum& view, unsigned cullingMask, DrawPass pass,
                     Vector3 eye) {
  Clear();
  // Which renderers the list may draw, four at a time: on a masked layer and touching the view
  // volume (a sphere wholly behind one of its planes is out), the same test as Frustum::Intersects.
  const std::size_t padded = placed.x_.size();
  visible_.resize(padded);
  const auto bits = static_cast<std::int32_t>(cullingMask);
  const Ints mask{bits, bits, bits, bits};
  Floats nx[6], ny[6], nz[6], nd[6];
  for (int k = 0; k < 6; ++k) {
    nx[k] = Splat(view.planes[k].normal.x);
    ny[k] = Splat(view.planes[k].normal.y);
    nz[k] = Splat(view.planes[k].normal.z);
    nd[k] = Splat(view.planes[k].d);
  }
  for (std::size_t i = 0; i < padded; i += 4) {
    const Floats x = Load(&placed.x_[i]), y = Load(&placed.y_[i]), z = Load(&placed.z_[i]);
    const Floats below = -Load(&placed.radius_[i]);
    Ints layers;
    std::memcpy(&layers, &placed.layers_[i], sizeof layers);
    Ints in = (layers & mask) != 0;
    // A camera of a few layers (the gun's) skips the volume test of everything else.
    if (!(in[0] | in[1] | in[2] | in[3])) {
      std::memcpy(&visible_[i], &in, sizeof in);
      continue;
    }
    auto behind = [&](int k) { return nx[k] * x + ny[k] * y + nz[k] * z + nd[k] < below; };
    in &= ~(behind(0) | behind(1) | behind(2) | behind(3) | behind(4) | behind(5));
    std::memcpy(&visible_[i], &in, sizeof in);
  }
  // The visible renderers of each run, in drawing order; see-through work then goes far to near,
  // opaque work keeps scene order.
  const PlacedScene::PassOrder& order = placed.passes_[pass == DrawPass::Shadow ? 1 : 0];
  chosen_.resize(order.order.size());
  std::uint32_t* chosen = chosen_.data();
  std::size_t count = 0;
  for (const PlacedScene::Run& run : order.runs) {
    const std::uint32_t* at = order.order.data() + run.first;
    const std::size_t first = count;
    for (std::uint32_t k = 0; k < run.count; ++k) {
      chosen[count] = at[k];
      count += visible_[at[k]] & 1u;
    }
    if (count == first) continue;
    DrawBatch b;
    b.blend = static_cast<BlendMode>((run.key >> 48) & 0xFF);
    b.mirrored = ((run.key >> 47) & 1) != 0;
    b.mesh = placed.placed_[chosen[first]].mesh;
    b.first = static_cast<std::uint32_t>(first);
    b.count = static_cast<std::uint32_t>(count - first);
    batches.push_back(b);
    triangles += static_cast<long>(b.count) * static_cast<long>(b.mesh->TriangleCount());
    if (pass == DrawPass::Color && b.blend != BlendMode::Opaque && b.count > 1) {
      byDepth_.clear();
      for (std::size_t k = first; k < count; ++k)
        byDepth_.push_back({-(placed.placed_[chosen[k]].centre - eye).sqrMagnitude(), chosen[k]});
      std::stable_sort(byDepth_.begin(), byDepth_.end(),
                       [](const auto& x, const auto& y) { return x.first < y.first; });
      for (std::size_t k = first; k < count; ++k) chosen[k] = byDepth_[k - first].second;
    }
  }
  instances.resize(count);
  for (std::size_t i = 0; i < count; ++i)
    std::memcpy(&instances[i], &placed.placed_[chosen[i]].instance, sizeof(InstanceData));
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

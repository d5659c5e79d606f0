/*
 * Decides which pairs the two Bullet worlds track, and turns collider values into Bullet shapes
 * and poses. The tag filters of trigger handlers become 64-bit masks kept in the PhysicsWorld, and
 * the query filter tests them against each collider's tag bit. Shapes take two steps: KeyOf
 * gathers the deciding values and BuildShape works from the key stored in the proxy, so a new key
 * must be stored before building. Character controllers take their own path through key, shape and
 * pose.
 */
#include "platform/physics/PhysicsWorld.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"

namespace platform {
namespace detail {

bool QueryPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  // The user pointer must have been stored as a ColliderProxy*, because a cast from void* makes no
  // adjustment for base classes.
  auto* a = static_cast<ColliderProxy*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
  auto* b = static_cast<ColliderProxy*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
  if (!a || !b || a == b) return false;
  if (!a->trigger && !b->trigger) return false;
  if (a->go == b->go) return false;
  // A pair no handler on either side wants (a zombie's own capsule and hit zones) is never made.
  return w->Collides(a->layer, b->layer) && w->Wanted(*a, *b);
}

// Filters are recognised by address, so a filter must not change once seen. If the first one names
// two tags it gets bits 0 and 1 (mask 3); a second naming the latter tag and a new one gets 2 | 4
// = 6.
std::uint64_t FindMask(PhysicsWorld& w, const TagFilter& f) {
  for (const auto& [filter, mask] : w.filterMasks)
    if (filter == &f) return mask;
  std::uint64_t mask = 0;
  bool named = false;
  for (const std::string& tag : f.Tags()) {
    std::uint64_t bit = w.TagBit(tag);
    // Named tags take bits 0 to 62, which leaves bit 63 for the rest. A tag repeated within one
    // filter finds the bit it was just given.
    if (bit == kOtherTag && w.filterTags.size() < kMaxFilterTags) {
      w.filterTags.push_back(tag);
      bit = 1ull << (w.filterTags.size() - 1);
      named = true;
    }
    // Past the last bit a tag shares the others' bit: more pairs tracked, never fewer.
    mask |= bit;
  }
  w.filterMasks.emplace_back(&f, mask);
  // A newly named tag leaves the others' bit. No existing decision changes: filters seen before did
  // not name it, and a handler without a filter wants every bit.
  if (named)
    for (ColliderProxy* p : w.colliders) p->tagBit = w.TagBit(p->tagSeen);
  return mask;
}

// More than a read: through MaskOf it may name new tags, which rewrites the tagBit of the listed
// colliders.
std::uint64_t WantsOf(PhysicsWorld& w, const GameObject& go) {
  if (!ListensTriggers(go)) return 0;
  std::uint64_t wants = 0;
  // Disabled handlers count too: enabling one needs no new decision.
  for (const auto& k : go.Components()) {
    if (!k->Overrides(Hook::OnTriggerEnter) && !k->Overrides(Hook::OnTriggerStay) &&
        !k->Overrides(Hook::OnTriggerExit))
      continue;
    const TagFilter* f = k->TriggerTags();
    // One handler without a filter already sets every bit, so later components can add nothing.
    if (!f) return kAllTags;
    wants |= MaskOf(w, *f);
  }
  return wants;
}

bool DynamicsPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* a = static_cast<Entry*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
  auto* b = static_cast<Entry*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
  if (!a || !b || a == b) return false;
  auto simulated = [](const Entry* e) {
    return e->kind == EntryKind::Body && !static_cast<const BodyProxy*>(e)->kinematic;
  };
  if (!simulated(a) && !simulated(b)) return false;
  auto goOf = [](const Entry* e) {
    return e->kind == EntryKind::Body ? static_cast<const BodyProxy*>(e)->go : static_cast<const ColliderProxy*>(e)->go;
  };
  auto layerOf = [](const Entry* e) {
    return e->kind == EntryKind::Body ? static_cast<const BodyProxy*>(e)->layer
                                      : static_cast<const ColliderProxy*>(e)->layer;
  };
  if (goOf(a) == goOf(b)) return false;
  return w->Collides(layerOf(a), layerOf(b));
}

// The scale is only read again when the transform may have changed (rescale).
ShapeKey KeyOf(const ColliderProxy& p, bool rescale) {
  // Fields a shape does not use keep their defaults, so changing them on the collider forces no
  // rebuild.
  ShapeKey k;
  const Collider* c = p.collider;
  if (rescale) {
    Vector3 s = p.transform->LossyScale();
    k.scale = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  } else {
    // Relies on an earlier key taken with rescale; before that the stored scale is just 1, 1, 1.
    k.scale = p.key.scale;
  }
  if (p.controller) {
    auto* cc = static_cast<const CharacterController*>(c);
    k.radius = cc->Radius();
    k.height = cc->Height();
    // A controller ignores its transform's scale, so scaling the object leaves its key equal.
    k.scale = {1, 1, 1};
    return k;
  }
  switch (p.shape) {
    case ColliderShape::Box: k.size = static_cast<const BoxCollider*>(c)->Size(); break;
    case ColliderShape::Sphere: k.radius = static_cast<const SphereCollider*>(c)->Radius(); break;
    case ColliderShape::Capsule: {
      auto* cap = static_cast<const CapsuleCollider*>(c);
      k.radius = cap->Radius();
      k.height = cap->Height();
      k.direction = cap->Direction();
      break;
    }
    case ColliderShape::Mesh: k.meshVersion = static_cast<const MeshCollider*>(c)->MeshVersion(); break;
  }
  return k;
}

void BuildShape(ColliderProxy& p) {
  // Overlap proofs record both shapes' epochs, so a proof made with the previous shape can be told
  // apart.
  ++p.shapeEpoch;
  const ShapeKey& k = p.key;
  const float tiny = 1e-4f;
  if (p.controller) {
    float r = std::max(k.radius, tiny);
    // Bullet's capsule height leaves out the caps: height 2 with radius 0.5 gives 1, while height
    // 0.8 would give -0.2 and becomes 0, a plain sphere.
    p.btShape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, k.height - 2.0f * r));
    return;
  }
  switch (p.shape) {
    case ColliderShape::Box: {
      Vector3 h = Vector3::Scale(k.size, k.scale) * 0.5f;
      h = {std::max(std::fabs(h.x), tiny), std::max(std::fabs(h.y), tiny), std::max(std::fabs(h.z), tiny)};
      auto box = std::make_unique<btBoxShape>(Bt(h));
      // Thin boxes (floors, walls) must not lose their faces to the default margin.
      box->setMargin(std::min(0.04f, std::min(h.x, std::min(h.y, h.z)) * 0.5f));
      // The implicit extents exclude the margin, so this must follow setMargin. A half thickness
      // of 0.05 gets margin 0.025 and keeps 0.025 here, adding up to 0.05 again.
      box->setImplicitShapeDimensions(Bt(h) - btVector3(box->getMargin(), box->getMargin(), box->getMargin()));
      p.btShape = std::move(box);
      break;
    }
    case ColliderShape::Sphere: {
      // A sphere cannot stretch, so the largest axis wins: radius 0.5 under scale (1, 3, 2)
      // becomes 1.5.
      float m = std::max(k.scale.x, std::max(k.scale.y, k.scale.z));
      p.btShape = std::make_unique<btSphereShape>(std::max(k.radius * m, tiny));
      break;
    }
    case ColliderShape::Capsule: {
      int d = std::clamp(k.direction, 0, 2);
      float axisScale = k.scale[d];
      // The modulo picks the two axes across the capsule: for d = 1 they are 2 and 0.
      float radial = std::max(k.scale[(d + 1) % 3], k.scale[(d + 2) % 3]);
      float r = std::max(k.radius * radial, tiny);
      float cyl = std::max(0.0f, k.height * axisScale - 2.0f * r);
      if (d == 0) p.btShape = std::make_unique<btCapsuleShapeX>(r, cyl);
      else if (d == 1) p.btShape = std::make_unique<btCapsuleShape>(r, cyl);
      else p.btShape = std::make_unique<btCapsuleShapeZ>(r, cyl);
      break;
    }
    case ColliderShape::Mesh: {
      auto* mc = static_cast<const MeshCollider*>(p.collider);
      p.meshVerts.clear();
      p.meshIdx.clear();
      for (Vector3 v : mc->Vertices()) {
        p.meshVerts.push_back(v.x);
        p.meshVerts.push_back(v.y);
        p.meshVerts.push_back(v.z);
      }
      const int nv = static_cast<int>(mc->Vertices().size());
      const auto& tri = mc->Triangles();
      // One or two leftover indices are dropped: 7 indices make 2 triangles.
      for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
        // One bad index drops the whole triangle, since Bullet would read outside the vertex
        // array.
        if (tri[i] < 0 || tri[i] >= nv || tri[i + 1] < 0 || tri[i + 1] >= nv || tri[i + 2] < 0 || tri[i + 2] >= nv)
          continue;
        p.meshIdx.insert(p.meshIdx.end(), {tri[i], tri[i + 1], tri[i + 2]});
      }
      if (p.meshIdx.empty()) {
        // An empty mesh still needs a shape; a tiny sphere far below hits nothing in practice.
        p.meshArray.reset();
        p.btShape = std::make_unique<btSphereShape>(tiny);
        break;
      }
      // Bullet keeps these pointers and copies nothing, so meshVerts and meshIdx must stay
      // unchanged while the shape is in use.
      btIndexedMesh im;
      im.m_numTriangles = static_cast<int>(p.meshIdx.size() / 3);
      im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(p.meshIdx.data());
      im.m_triangleIndexStride = 3 * sizeof(int);
      im.m_numVertices = nv;
      im.m_vertexBase = reinterpret_cast<const unsigned char*>(p.meshVerts.data());
      im.m_vertexStride = 3 * sizeof(float);
      p.meshArray = std::make_unique<btTriangleIndexVertexArray>();
      p.meshArray->addIndexedMesh(im, PHY_INTEGER);
      auto shape = std::make_unique<btBvhTriangleMeshShape>(p.meshArray.get(), true, true);
      shape->setLocalScaling(Bt(k.scale));
      p.btShape = std::move(shape);
      break;
    }
  }
}

btTransform PoseOf(const ColliderProxy& p) {
  btTransform t;
  // Mesh vertices are already relative to the object's origin; the other shapes are built around
  // zero and need the centre offset.
  t.setOrigin(Bt(p.transform->TransformPoint(p.shape == ColliderShape::Mesh && !p.controller ? Vector3{} : p.center)));
  // A controller's capsule stays upright however its object is turned.
  if (p.controller) t.setRotation(btQuaternion::getIdentity());
  else t.setRotation(Bt(p.transform->Rotation()));
  return t;
}

// A root has depth 0 and its child 1; t must not be null.
int DepthOf(const Transform* t) {
  int d = 0;
  for (const Transform* p = t->Parent(); p; p = p->Parent()) ++d;
  return d;
}

}  // namespace detail
}  // namespace platform

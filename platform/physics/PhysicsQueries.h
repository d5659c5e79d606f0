#pragma once
// Internal to platform/physics: the broadphase walks of the queries.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {
namespace detail {

/// What the queries' broadphase walks keep between calls: their stack (Bullet's own walks set one
/// up on every call), the leaves a character's move can reach, and the branches the rays passed
/// over as beyond their nearest hit.
struct BroadphaseWalk {
  std::vector<const btDbvtNode*> stack;
  std::vector<const btDbvtNode*> reach;
  std::uint64_t passed = 0;
};

/// Bullet's box query of the broadphase (btDbvtBroadphase::aabbTest: both trees, the same order,
/// the same box test), giving visit each leaf whose box meets lo..hi. Visits must not walk again.
template <class Visit>
void WalkBox(btDbvtBroadphase& bp, const btVector3& lo, const btVector3& hi, BroadphaseWalk& walk, Visit&& visit) {
  const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
  std::vector<const btDbvtNode*>& stack = walk.stack;
  for (const btDbvt& tree : bp.m_sets) {
    if (!tree.m_root) continue;
    if (stack.size() < 128) stack.resize(128);
    std::size_t depth = 0;
    stack[depth++] = tree.m_root;
    do {
      const btDbvtNode* node = stack[--depth];
      if (!Intersect(node->volume, box)) continue;
      if (node->isinternal()) {
        if (depth + 2 > stack.size()) stack.resize(stack.size() * 2);
        stack[depth++] = node->childs[0];
        stack[depth++] = node->childs[1];
      } else {
        visit(node);
      }
    } while (depth);
  }
}

}  // namespace detail
}  // namespace platform

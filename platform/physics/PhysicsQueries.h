#pragma once
// Internal to platform/physics: what the ray queries keep between calls.
#include <cstdint>
#include <vector>

struct btDbvtNode;

namespace platform {
namespace detail {

/// The broadphase walk of the ray queries: its stack, kept to spare an allocation a ray, and the
/// branches passed over as beyond the nearest hit.
struct RayWalk {
  std::vector<const btDbvtNode*> stack;
  std::uint64_t passed = 0;
};

}  // namespace detail
}  // namespace platform

#pragma once
// Internal to platform/physics: what the character sweep keeps between its casts.
#include <cstddef>
#include <cstdint>

#include <LinearMath/btVector3.h>

namespace platform {
namespace detail {

/// Recent casts of an upright capsule against boxes, by everything Bullet's cast reads: the two
/// shapes (their colliders' serials and shape epochs) and the poses. A cast with the same inputs
/// gives the same answer, so a character pressing into the same wall step after step, or standing
/// still, is answered from here. Each cast has one place, chosen by a hash of its inputs.
struct SweepMemo {
  struct Key {
    std::uint64_t self = 0, other = 0;  // serials; 0 is never a collider's
    std::uint32_t selfShape = 0, otherShape = 0;
    std::uint32_t poses[18] = {};  // the bits of the capsule's start and end, the box's basis rows and origin
    bool operator==(const Key& o) const = default;
  };
  struct Entry {
    Key key;
    bool hit = false;
    float fraction = 0.0f;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
  };
  static constexpr std::size_t kSize = 16;
  Entry entries[kSize];
  std::uint64_t casts = 0, kept = 0;  // casts asked for, and answered from here
};

}  // namespace detail
}  // namespace platform

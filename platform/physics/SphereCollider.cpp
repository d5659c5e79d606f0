/*
 * Works out a sphere's world radius from its object's scale, then its bounds from that radius.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace platform {

float SphereCollider::WorldRadius() const {
  Vector3 s = transform->LossyScale();
  // Mirrored axes count by magnitude: radius 0.5 at scale (1, -3, 2) gives 1.5.
  return radius_ * std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
}

platform::Bounds SphereCollider::Bounds() const {
  float r = WorldRadius();
  return {WorldCenter(), {r, r, r}};
}

}  // namespace platform

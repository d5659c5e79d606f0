/*
 * Derives the capsule's world size first, then its inner segment from that, then bounds by growing
 * the segment's box by the radius.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace platform {

void CapsuleCollider::WorldSize(float& worldRadius, float& worldHeight) const {
  Vector3 s = transform->LossyScale();
  s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  int d = std::clamp(direction_, 0, 2);
  worldRadius = radius_ * std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
  // A capsule shorter than its two round ends becomes a sphere: radius 0.5 with height 0.6 gives
  // height 1, and WorldSegment's end points then coincide.
  worldHeight = std::max(height_ * s[d], 2.0f * worldRadius);
}

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b) const {
  float r, h;
  WorldSize(r, h);
  Vector3 axis{};
  axis[std::clamp(direction_, 0, 2)] = 1.0f;
  Vector3 half = transform->Rotation() * axis * (h * 0.5f - r);
  Vector3 c = WorldCenter();
  a = c - half;
  b = c + half;
}

platform::Bounds CapsuleCollider::Bounds() const {
  Vector3 a, b;
  WorldSegment(a, b);
  float r, h;
  WorldSize(r, h);
  Vector3 e{r, r, r};
  return platform::Bounds::FromMinMax(Vector3::Min(a, b) - e, Vector3::Max(a, b) + e);
}

}  // namespace platform

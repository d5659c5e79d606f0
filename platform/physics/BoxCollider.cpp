/*
 * Derives a box's world half sizes and enclosing axis-aligned bounds from its transform.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace platform {

Vector3 BoxCollider::WorldHalfExtents() const {
  Vector3 h = Vector3::Scale(size_, transform->LossyScale()) * 0.5f;
  return {std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)};
}

platform::Bounds BoxCollider::Bounds() const {
  Vector3 h = WorldHalfExtents();
  Quaternion r = transform->Rotation();
  Vector3 ax = r * Vector3{h.x, 0, 0}, ay = r * Vector3{0, h.y, 0}, az = r * Vector3{0, 0, h.z};
  // Summing each turned half edge's absolute share covers every corner: half sizes of 1 turned 45
  // degrees about y reach about 1.41 along x and z.
  Vector3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
            std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
  return {WorldCenter(), e};
}

}  // namespace platform

#pragma once
#include "platform/math/Vector3.h"

namespace platform {

class Collider;
class Transform;

/// What a ray cast hit.
struct RaycastHit {
  /// The collider hit; its Shape() tells a head (sphere) from a body (box).
  Collider* collider = nullptr;
  /// The transform of the hit collider's object.
  Transform* transform = nullptr;
  /// World point of impact.
  Vector3 point{};
  /// Surface normal at the point, facing the ray.
  Vector3 normal{};
  /// Distance from the ray origin to the point.
  float distance = 0.0f;
};

}  // namespace platform

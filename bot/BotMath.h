#pragma once
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"
#include "weapons/Shooter.h"

/// Small geometry shared by the bot's parts.
namespace botmath {

/// An angle brought into -180..180 degrees.
inline float Wrap180(float deg) {
  while (deg > 180.0f) deg -= 360.0f;
  while (deg < -180.0f) deg += 360.0f;
  return deg;
}

/// Yaw (right positive) and pitch (down positive) of a direction in a frame's local axes, degrees.
inline void Angles(platform::Vector3 local, float& yaw, float& pitch) {
  yaw = std::atan2(local.x, local.z) * platform::Mathf::Rad2Deg;
  pitch = -std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z)) * platform::Mathf::Rad2Deg;
}

/// Distance over the floor, ignoring height.
inline float Flat(platform::Vector3 a, platform::Vector3 b) {
  return platform::Vector3{a.x - b.x, 0.0f, a.z - b.z}.magnitude();
}

/// A gun never taken out yet is still full: it loads itself when it is first shown.
inline bool HasRounds(const Shooter* s) {
  return s && (!s->HasStarted() || s->CargadorOculto + s->ReservaOculto > 0);
}

}  // namespace botmath

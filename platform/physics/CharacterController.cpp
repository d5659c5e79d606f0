/*
 * Gives the controller's upright bounds and passes moves to the physics service while it is
 * active.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

namespace platform {

platform::Bounds CharacterController::Bounds() const {
  float r = std::max(radius_, 0.0f);
  // The half height never drops below the radius, as in MoveController's foot height.
  return {WorldCenter(), {r, std::max(height_ * 0.5f, r), r}};
}

unsigned CharacterController::Move(Vector3 motion) {
  if (!IsActiveAndEnabled()) return CollisionNone;
  return engine->Service<Physics>().MoveController(*this, motion);
}

}  // namespace platform

#pragma once
#include "platform/core/Engine.h"

namespace platform {
class Camera;
}
class HeadBob;

/// The pose, flash and bob steps that every kind of gun shares.
namespace gun_motion {

/// Moves the model toward its aim or hip pose by a spherical step of rate x dt, and the view's field
/// of view by 100 degrees a second: down to 48 while aiming, up to hipFov at the hip.
void StepPose(platform::GameObject* model, platform::Vector3 pose, float rate, platform::Camera* view, bool aiming,
              float hipFov, float dt);

/// Shows the muzzle flash while a shot is fresh (m) and hides it 0.06 s later.
void StepFlash(bool& m, double& mzs, platform::GameObject* flash, float dt);

/// The view bob of the pose: aiming, sprinting or at the hip (whose amount differs by gun).
void SetBob(HeadBob* hb, bool aiming, bool running, float hipAmount);

}  // namespace gun_motion

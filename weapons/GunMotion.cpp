/*
 * Advances a gun's pose, view, flash and bob by one time step. Nothing is kept here: the caller
 * owns the flash flag and timer, and the other state lives in the objects passed in, which may be
 * null.
 */
#include "weapons/GunMotion.h"

#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "player/HeadBob.h"

using namespace platform;

namespace gun_motion {

void StepPose(GameObject* model, Vector3 pose, float rate, Camera* view, bool aiming, float hipFov, float dt) {
  // Covers a share of the remaining distance: rate 8 at 0.02 s moves 16% of it. The clamp prevents
  // overshoot on long steps.
  if (model)
    model->transform.SetLocalPosition(Vector3::Slerp(model->transform.LocalPosition(), pose, Mathf::Clamp01(rate * dt)));
  if (!view) return;
  if (aiming) {
    view->fieldOfView -= 100.0f * dt;
    if (view->fieldOfView <= 48.0f) view->fieldOfView = 48.0f;
  } else {
    view->fieldOfView += 100.0f * dt;
    if (view->fieldOfView >= hipFov) view->fieldOfView = hipFov;
  }
}

void StepFlash(bool& m, double& mzs, GameObject* flash, float dt) {
  if (!m) return;
  if (flash) flash->SetActive(true);
  mzs += dt;
  if (TimerReached(mzs, 0.06)) {
    // Flag and timer reset together, so the next shot gets a full flash; a shot fired during a
    // flash does not extend it.
    m = false;
    if (flash) flash->SetActive(false);
    mzs = 0.0;
  }
}

void SetBob(HeadBob* hb, bool aiming, bool running, float hipAmount) {
  if (!hb) return;
  if (aiming) {
    hb->bobSpeed = 0.2f;
    hb->bobAmount = 0.0015f;
  } else if (running) {
    hb->bobSpeed = 10.0f;
    hb->bobAmount = 0.01f;
  } else {
    hb->bobSpeed = 3.0f;
    hb->bobAmount = hipAmount;
  }
}

}  // namespace gun_motion

/*
 * Works as a two-stage spring: recoil() pushes the target rotation and position away, and each
 * physics step draws the targets back to rest while the current values chase them.
 */
#include "weapons/Recoil.h"

using namespace platform;

void Recoil::Start() {
  initialPosition = transform->LocalPosition();
  // Keeps the hip values, because recoil() rescales the working fields in place while aiming.
  x = recoilX;
  y = recoilY;
  z = recoilZ;
  ss = snappiness;
  ra = returnAumount;
  cr = cameraRecoil;
}

void Recoil::recoil() {
  if (isAiming) {
    // Scales once per aim; repeated shots would otherwise keep shrinking the kick, from 1.7 to 1
    // to about 0.59 for recoilX.
    if (!isAds) {
      recoilX /= 1.7f;
      recoilY /= 1.4f;
      recoilZ /= 3.0f;
      snappiness *= 2.0f;
      returnAumount *= 2.0f;
      cameraRecoil *= 2.1f;
      isAds = true;
    }
  } else {
    // Hip values return with the first shot after aiming ends, not at the moment it ends.
    recoilX = x;
    recoilY = y;
    recoilZ = z;
    snappiness = ss;
    returnAumount = ra;
    cameraRecoil = cr;
    isAds = false;
  }
  targetPosition.z -= kickBackZ;
  float yaw = engine->random.Range(-recoilY, recoilY);
  float roll = engine->random.Range(-recoilZ, recoilZ);
  targetRotation += Vector3{recoilX, yaw, roll};
  if (cam) cam->transform.SetLocalRotation(Quaternion::Euler(currentRotation * cameraRecoil));
}

void Recoil::FixedUpdate() {
  const float t = engine->time.deltaTime;
  targetRotation = Vector3::Lerp(targetRotation, Vector3{}, returnAumount * t);
  currentRotation = Vector3::Slerp(currentRotation, targetRotation, snappiness * t);
  transform->SetLocalRotation(Quaternion::Euler(currentRotation));
  if (cam) cam->transform.SetLocalRotation(Quaternion::Euler(currentRotation * cameraRecoil));
  targetPosition = Vector3::Lerp(targetPosition, initialPosition, returnAumount * t);
  currentPosition = Vector3::Lerp(currentPosition, targetPosition, snappiness * t);
  transform->SetLocalPosition(currentPosition);
}

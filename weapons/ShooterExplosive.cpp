#include "weapons/ShooterExplosive.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "player/HeadBob.h"
#include "player/RunDetect.h"
#include "weapons/Recoil.h"

using namespace platform;

namespace {
// Sums of frame times land a hair below a whole-frame threshold; this keeps them from costing a frame.
constexpr float kTimeSlack = 1e-5f;
}  // namespace

void ShooterExplosive::WriteHud() {
  if (balasTexto) balasTexto->text = std::to_string(CargadorOculto);
  if (balasTextoReserva) balasTextoReserva->text = std::to_string(ReservaOculto);
}

bool ShooterExplosive::AtAimPose() const {
  return model && (model->transform.LocalPosition() - ads).sqrMagnitude() < 1e-10f;
}

void ShooterExplosive::Start() {
  automatic = false;
  if (muzzleflash) muzzleflash->SetActive(false);
  recoil = GetComponent<Recoil>();
  CargadorOculto = balas;
  ReservaOculto = reserva;
  asc = GetComponent<AudioSource>();
  if (asc) asc->Play();
  rr = false;
  s = true;
  dispersionApuntado = dispersionDeCadera / 4.5f;
  WriteHud();
}

void ShooterExplosive::Update() {
  const float t = engine->time.deltaTime;
  // 1. The flash follows the muzzle; the HUD follows the counts.
  if (muzzleflash && holePoint) muzzleflash->transform.SetPosition(holePoint->transform.Position());
  WriteHud();
  // 2. Fire, or reload while the trigger is free.
  if (automatic) {
    if (CargadorOculto > 0 && auto_ && engine->time.time > timeLast && s) {
      m = true;
      timeLast = engine->time.time + fireRate;
      Disparar();
    }
  } else if (rr) {
    Recargar();
  }
  // 3. Aim-and-shoot arms the trigger once the aim pose is reached.
  if (!rr && aim) {
    if (AtAimPose() && isAutoShoot) automatic = true;
  } else if (!isAutoShoot) {
    automatic = false;
  }
  // 4. Pose and view.
  if (aim) {
    if (recoil) recoil->isAiming = true;
    if (AtAimPose()) s = true;
    if (model)
      model->transform.SetLocalPosition(
          Vector3::Slerp(model->transform.LocalPosition(), ads, Mathf::Clamp01(adsTime * t)));
    if (cameraFOV) {
      cameraFOV->fieldOfView -= 100.0f * t;
      if (cameraFOV->fieldOfView <= 48.0f) cameraFOV->fieldOfView = 48.0f;
    }
  } else {
    if (recoil) recoil->isAiming = false;
    if (model)
      model->transform.SetLocalPosition(Vector3::Slerp(model->transform.LocalPosition(), hip, Mathf::Clamp01(no * t)));
    if (cameraFOV) {
      cameraFOV->fieldOfView += 100.0f * t;
      if (cameraFOV->fieldOfView >= 70.0f) cameraFOV->fieldOfView = 70.0f;
    }
  }
  // 5. The timed reload.
  if (isReloading) {
    if (r >= reloadTime - kTimeSlack) {
      while (ReservaOculto > 0 && CargadorOculto < balas) {
        ReservaOculto -= 1;
        CargadorOculto += 1;
      }
      if (WeaponAnimator) WeaponAnimator->ResetTrigger("reload");
      rr = false;
      r = 0.0f;
      s = true;
      isReloading = false;
      WriteHud();
      return;
    }
    r += t;
  }
  // 6. Muzzle flash.
  if (m) {
    if (muzzleflash) muzzleflash->SetActive(true);
    mzs += t;
    if (mzs >= 0.06f - kTimeSlack) {
      m = false;
      if (muzzleflash) muzzleflash->SetActive(false);
      mzs = 0.0f;
    }
  }
  // 7. Sprint blocks firing only; the bob follows the pose.
  const bool running = rd && rd->isRunning;
  if (running) {
    s = false;
  } else if (!rr) {
    s = true;
  }
  if (hb) {
    if (aim) {
      hb->bobSpeed = 0.2f;
      hb->bobAmount = 0.0015f;
    } else if (running) {
      hb->bobSpeed = 10.0f;
      hb->bobAmount = 0.01f;
    } else {
      hb->bobSpeed = 3.0f;
      hb->bobAmount = 0.009f;
    }
  }
}

void ShooterExplosive::Disparar() {
  if (asc) {
    asc->clip = shoot;
    asc->Play();
  }
  if (recoil) recoil->recoil();
  if (bulletTemplate && bulletSpawnPoint) {
    const Transform& at = bulletSpawnPoint->transform;
    GameObject* p = engine->Instantiate(*bulletTemplate, at.Position(), at.Rotation());
    if (auto* body = p->GetComponent<Rigidbody>()) body->velocity = at.Forward() * bulletSpeed;
  }
  CargadorOculto -= 1;
}

void ShooterExplosive::Recargar() {
  if (ReservaOculto == 0 || CargadorOculto == balas) {
    r = 0.0f;
    rr = false;
    s = true;
    isReloading = false;
    return;
  }
  if (WeaponAnimator) WeaponAnimator->SetTrigger("reload");
  isReloading = true;
  s = false;
  if (r <= 0.1f && asc && asc->clip) {
    asc->clip = reloadSound;
    asc->Play();
  }
}

void ShooterExplosive::reloadbutton() {
  if (CargadorOculto != balas && !isReloading && ReservaOculto >= 1) rr = true;
}

void ShooterExplosive::autoShootOn() {
  isAutoShoot = true;
  automatic = true;
}

void ShooterExplosive::autoShootOff() {
  isAutoShoot = false;
  automatic = false;
}

void ShooterExplosive::AimButton() { aim = !aim; }

void ShooterExplosive::AutoAimAndShootOn() {
  aim = true;
  isAutoShoot = true;
}

void ShooterExplosive::AutoAimAndShootOff() {
  for (ShooterExplosive* l : engine->FindObjectsOfType<ShooterExplosive>()) {
    l->aim = false;
    l->isAutoShoot = false;
  }
}

const OperationTable* ShooterExplosive::Operations() const {
  static const OperationTable table = OperationTable::Of<ShooterExplosive>({
      {"reloadbutton", &ShooterExplosive::reloadbutton},
      {"autoShootOn", &ShooterExplosive::autoShootOn},
      {"autoShootOff", &ShooterExplosive::autoShootOff},
      {"AimButton", &ShooterExplosive::AimButton},
      {"AutoAimAndShootOn", &ShooterExplosive::AutoAimAndShootOn},
      {"AutoAimAndShootOff", &ShooterExplosive::AutoAimAndShootOff},
  });
  return &table;
}

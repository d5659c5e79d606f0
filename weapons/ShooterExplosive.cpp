/*
 * Runs a launcher that spawns a projectile at each shot and refills its magazine on a timer. The
 * button operations only set flags; Update reads them each frame and decides whether to fire,
 * reload, move the pose or block the trigger. Two flags gate the work: s means ready to fire, rr
 * means a reload has been asked for. Start has to run first, since it fills the counts and finds
 * the recoil and audio components.
 */
#include "weapons/ShooterExplosive.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "player/HeadBob.h"
#include "player/RunDetect.h"
#include "weapons/GunMotion.h"
#include "weapons/Recoil.h"

using namespace platform;

void ShooterExplosive::WriteHud() {
  if (balasTexto) balasTexto->text = std::to_string(CargadorOculto);
  if (balasTextoReserva) balasTextoReserva->text = std::to_string(ReservaOculto);
}

// The limit applies to the squared distance, so the model must be within 0.00001 units of the aim
// pose. Without a model the answer is false.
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
    if (CargadorOculto > 0 && auto_ && TimerReached(engine->time.time, timeLast) && s) {
      m = true;
      // timeLast holds the time when the next shot is due, not when the last one left: a shot at
      // 10.0 with fireRate 0.5 sets it to 10.5.
      timeLast = engine->time.time + fireRate;
      Disparar();
    }
  } else if (rr) {
    // Runs only while the trigger is free, so a reload asked for during held fire waits until
    // automatic is cleared.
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
    gun_motion::StepPose(model.get(), ads, adsTime, cameraFOV.get(), true, 70.0f, t);
  } else {
    if (recoil) recoil->isAiming = false;
    gun_motion::StepPose(model.get(), hip, no, cameraFOV.get(), false, 70.0f, t);
  }
  // 5. The timed reload.
  if (isReloading) {
    // r is tested before this frame's time is added, so the refill comes one Update after the sum
    // is complete.
    if (TimerReached(r, reloadTime)) {
      // Stops at a full magazine or an empty reserve: with balas 6, 4 loaded and 1 in reserve, it
      // ends at 5 and 0.
      while (ReservaOculto > 0 && CargadorOculto < balas) {
        ReservaOculto -= 1;
        CargadorOculto += 1;
      }
      if (WeaponAnimator) WeaponAnimator->ResetTrigger("reload");
      rr = false;
      r = 0.0;
      s = true;
      isReloading = false;
      WriteHud();
      return;
    }
    r += t;
  }
  // 6. Muzzle flash.
  gun_motion::StepFlash(m, mzs, muzzleflash.get(), t);
  // 7. Sprint blocks firing only; the bob follows the pose.
  const bool running = rd && rd->isRunning;
  if (running) {
    s = false;
  } else if (!rr) {
    // While rr is set this step leaves s alone, so ending a sprint does not by itself free the
    // trigger during a reload.
    s = true;
  }
  gun_motion::SetBob(hb.get(), aim, running, 0.009f);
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
    // A template without a Rigidbody is still spawned, but gets no launch speed.
    if (auto* body = p->GetComponent<Rigidbody>()) body->velocity = at.Forward() * bulletSpeed;
  }
  CargadorOculto -= 1;
}

void ShooterExplosive::Recargar() {
  // With nothing to load or no room for it, the request is dropped and the gun is ready again at
  // once.
  if (ReservaOculto == 0 || CargadorOculto == balas) {
    r = 0.0;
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

// Does not arm the trigger itself, unlike autoShootOn: Update does that once the model reaches the
// aim pose.
void ShooterExplosive::AutoAimAndShootOn() {
  aim = true;
  isAutoShoot = true;
}

void ShooterExplosive::AutoAimAndShootOff() {
  for (ShooterExplosive* l : engine->FindObjectsOfType<ShooterExplosive>()) {
    // automatic is left as it is here; each launcher's own Update clears it once aim and
    // isAutoShoot are off.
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

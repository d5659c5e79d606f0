/*
 * Steps a gun from flags: the button operations mostly just set them, and FixedUpdate reads them
 * to fire, start a reload, move the pose and drive recoil, view and bob. Here automatic is the
 * trigger, aim the wanted pose, rr a reload request and s the permission to shoot. Disparar spends
 * one round and sends it down the ray, pellet or projectile path chosen by typeOfWeapon. Start
 * fills the magazine and reserve counts from balas and reserva, and the HUD texts mirror them.
 */
#include "weapons/Shooter.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/FirstPersonController.h"
#include "player/FirstPersonController2.h"
#include "player/HeadBob.h"
#include "player/RunDetect.h"
#include "weapons/AudioConfigAsset.h"
#include "weapons/GunMotion.h"
#include "weapons/Recoil.h"
#include "weapons/WeaponController.h"

using namespace platform;

void Shooter::WriteHud() {
  if (balasTexto) balasTexto->text = std::to_string(CargadorOculto);
  if (balasTextoReserva) balasTextoReserva->text = std::to_string(ReservaOculto);
}

void Shooter::Start() {
  automatic = false;
  if (muzzleflash) muzzleflash->SetActive(false);
  CargadorOculto = balas;
  ReservaOculto = reserva;
  // Aiming narrows the spread 4.5 times: 0.09 at the hip becomes 0.02.
  dispersionApuntado = dispersionDeCadera / 4.5f;
  rr = false;
  isReloading = false;
  s = true;
  aim = false;
  if (WeaponAnimator) WeaponAnimator->SetTrigger("idle");
  WriteHud();
}

bool Shooter::AtAimPose() const {
  // Compares squared lengths, so 1e-10 means within 0.00001 units. The pose closes in by
  // fractions, which makes an exact match unreliable. Without a model the pose is never reached.
  return model && (model->transform.LocalPosition() - ads).sqrMagnitude() < 1e-10f;
}

void Shooter::FixedUpdate() {
  const float dt = engine->time.deltaTime;
  // B.1
  WriteHud();
  // B.2: sprinting cancels a reload.
  if (isReloading && rd && rd->isRunning) {
    if (WeaponAnimator) {
      WeaponAnimator->ResetTrigger("reload");
      WeaponAnimator->SetTrigger("idle");
    }
    if (rd->anim) {
      rd->anim->ResetTrigger("notRunning");
      rd->anim->SetTrigger("isRunning");
    }
    isReloading = false;
    // A request left set would restart the reload further down in this same step.
    rr = false;
    s = true;
  }
  // B.3: fire, or reload while the trigger is free.
  if (automatic) {
    // The clock is a whole number of steps, so a fireRate of whole steps is one steady gap.
    if (CargadorOculto > 0 && auto_ && TimerReached(engine->time.time, timeLast) && s) {
      m = true;
      // Holds the earliest time of the next shot, not the time of the last: firing at 3.0 s with a
      // fireRate of 0.2 stores 3.2.
      timeLast = engine->time.time + fireRate;
      Disparar();
    }
  } else if (rr) {
    Recargar();
  }
  // B.4: aim-and-shoot arms the trigger once the aim pose is reached.
  if (!rr && aim) {
    // Firing was already decided above, so a trigger armed here shoots on the next step at the
    // earliest.
    if (AtAimPose() && isAutoShoot) automatic = true;
  } else if (!isAutoShoot) {
    automatic = false;
  }
  // B.5: pose, view and controls.
  if (aim) {
    if (fps) fps->SprintSpeed = fps->MoveSpeed;
    if (recoil) recoil->isAiming = true;
    if (crossHairImage) crossHairImage->SetEnabled(false);
    if (AtAimPose()) s = true;
    if (fpc) fpc->onAim = true;
    gun_motion::StepPose(model.get(), ads, adsTime, cameraFOV.get(), true, 65.0f, dt);
  } else {
    if (crossHairImage) crossHairImage->SetEnabled(true);
    // Rewritten on every step at the hip, so a sprint speed set elsewhere does not last.
    if (fps) fps->SprintSpeed = 7.5f;
    if (recoil) recoil->isAiming = false;
    if (fpc) fpc->onAim = false;
    gun_motion::StepPose(model.get(), hip, no, cameraFOV.get(), false, 65.0f, dt);
  }
  // B.6: muzzle flash.
  gun_motion::StepFlash(m, mzs, muzzleflash.get(), dt);
  // B.7: sprint and bob.
  const bool running = rd && rd->isRunning;
  if (running) {
    // Takes effect from the next step's firing check, since this step's shot has already been
    // handled.
    s = false;
  } else if (!rr) {
    // Skipped while a reload is requested, because it would undo the block Recargar set earlier in
    // the step.
    s = true;
  }
  gun_motion::SetBob(hb.get(), aim, running, 0.008f);
}

Vector3 Shooter::ShotDirection() const {
  return CamaraDelArma ? CamaraDelArma->transform->Forward() + Vector3{x, y, 0.0f} : Vector3{x, y, 1.0f};
}

void Shooter::Disparar() {
  if (muzzleflash && holePoint) muzzleflash->transform.SetPosition(holePoint->transform.Position());
  if (!s) return;
  switch (typeOfWeapon) {
    case Semiauto:
    case Auto:
      // Must precede PenetrarRayos: it draws the x and y that ShotDirection adds to the camera's
      // forward. With forward (0, 0, 1), x 0.02 and y -0.01 give (0.02, -0.01, 1).
      ManejarDisparo();
      PenetrarRayos(CamaraDelArma ? CamaraDelArma->transform->Position() : Vector3{}, ShotDirection());
      if (typeOfWeapon == Semiauto) {
        // Both flags have to go: with isAutoShoot still set, the aim pose would arm the trigger
        // again and the gun would keep firing.
        automatic = false;
        isAutoShoot = false;
      }
      break;
    case Explosive: {
      if (audioConfig && asc) audioConfig->PlayShootingClip(*asc, false, engine->random);
      if (recoil) recoil->recoil();
      CargadorOculto -= 1;
      if (balasTexto) balasTexto->text = std::to_string(CargadorOculto);
      // The projectile appears at holePoint but takes its heading from bulletSpawnPoint.
      if (bulletTemplate && holePoint && bulletSpawnPoint) {
        GameObject* p = engine->Instantiate(*bulletTemplate, holePoint->transform.Position(),
                                            bulletSpawnPoint->transform.Rotation());
        if (auto* body = p->GetComponent<Rigidbody>())
          body->velocity = bulletSpawnPoint->transform.Forward() * bulletSpeed;
      }
      break;
    }
    case Shotgun:
      if (recoil) recoil->recoil();
      // One round pays for the whole burst, whether ShotGunPerdigons is 1 or 8.
      CargadorOculto -= 1;
      WriteHud();
      automatic = false;
      isAutoShoot = false;
      for (int i = 0; i < ShotGunPerdigons; ++i) ShotgunPellet();
      if (audioConfig && asc) audioConfig->PlayShootingClip(*asc, false, engine->random);
      break;
  }
}

void Shooter::ManejarDisparo() {
  const float spread = aim ? dispersionApuntado : dispersionDeCadera;
  x = engine->random.Range(-spread, spread);
  y = engine->random.Range(-spread, spread);
  // The shot sound comes from the gun in the controller's active slot, not from this gun's own
  // audioConfig.
  if (weaponController && asc) {
    if (weaponController->a1s && weaponController->arma1 && weaponController->arma1->audioConfig)
      weaponController->arma1->audioConfig->PlayShootingClip(*asc, false, engine->random);
    if (weaponController->a2s && weaponController->arma2 && weaponController->arma2->audioConfig)
      weaponController->arma2->audioConfig->PlayShootingClip(*asc, false, engine->random);
  }
  if (recoil) recoil->recoil();
  CargadorOculto -= 1;
  if (balasTexto) balasTexto->text = std::to_string(CargadorOculto);
}

void Shooter::Recargar() {
  // Runs again on each step while rr is set and the trigger is free, so this exit also closes the
  // request once the magazine is full or the reserve is zero.
  if (ReservaOculto == 0 || CargadorOculto == balas) {
    rr = false;
    s = true;
    isReloading = false;
    return;
  }
  if (WeaponAnimator) {
    WeaponAnimator->SetTrigger("reload");
    WeaponAnimator->ResetTrigger("idle");
  }
  // Only marks the reload and blocks shooting; no rounds move between reserve and magazine here.
  isReloading = true;
  s = false;
}

void Shooter::reloadbutton() {
  // Files a request only. The step acts on it while automatic is false, so a held trigger delays
  // the reload.
  if (CargadorOculto != balas && !isReloading && ReservaOculto >= 1) rr = true;
}

void Shooter::autoShootOn() {
  isAutoShoot = true;
  automatic = true;
}

void Shooter::autoShootOff() {
  isAutoShoot = false;
  automatic = false;
}

void Shooter::AimButton() { aim = !aim; }

void Shooter::AutoAimAndShootOn() {
  aim = true;
  // Leaves automatic alone: FixedUpdate sets it once the aim pose is reached, whereas autoShootOn
  // fires from the hip.
  isAutoShoot = true;
}

void Shooter::AutoAimAndShootOff() {
  isAutoShoot = false;
  // Dropping aim lets the next step clear automatic. A semiautomatic gun stays aimed, and its own
  // shot clears the trigger.
  if (typeOfWeapon != Semiauto) aim = false;
}

void Shooter::FalseStart() { aim = false; }

void Shooter::SetFireRateValues() {
  normalFireRate = fireRate;
  // A shorter gap means faster fire: 0.3 s becomes 0.2 s. Both values derive from the current
  // fireRate, so calling this while the powered rate is in use would shrink it again.
  poweredFireRate = fireRate / 1.5f;
}

const OperationTable* Shooter::Operations() const {
  static const OperationTable table = OperationTable::Of<Shooter>({
      {"reloadbutton", &Shooter::reloadbutton},
      {"autoShootOn", &Shooter::autoShootOn},
      {"autoShootOff", &Shooter::autoShootOff},
      {"AimButton", &Shooter::AimButton},
      {"AutoAimAndShootOn", &Shooter::AutoAimAndShootOn},
      {"AutoAimAndShootOff", &Shooter::AutoAimAndShootOff},
      {"FalseStart", &Shooter::FalseStart},
      {"SetFireRateValues", &Shooter::SetFireRateValues},
  });
  return &table;
}

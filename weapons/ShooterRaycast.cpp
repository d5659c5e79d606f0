/*
 * Polls the mouse and keys each frame and drives a gun that hits at once along a camera ray.
 * Update has a fixed order: automatic fire, Aim, single fire, reload keys, flash, reload timer.
 * Aim rewrites the ready flag s every frame, and ReloadStep, which runs later, can take it away
 * again. Shots pass through TimedShot, which applies the gates, to Shot, which casts the ray and
 * hands zombie hits to Mark.
 */
#include "weapons/ShooterRaycast.h"

#include <algorithm>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "player/FirstPersonController.h"
#include "weapons/Recoil.h"
#include "zombies/Enemy.h"

using namespace platform;

void ShooterRaycast::Start() {
  if (muzzleflash) muzzleflash->SetActive(false);
  anim = gameObject->GetComponentInChildren<Animator>();
  fpc = gameObject->GetComponentInParent<FirstPersonController>();
  recoil = GetComponent<Recoil>();
  asc = GetComponent<AudioSource>();
  balas = balasCargador;
  balasReserva = reserva;
  if (asc) asc->Play();
  rr = false;
  s = true;
}

void ShooterRaycast::Update() {
  const Input& in = engine->Service<Input>();
  const float t = engine->time.deltaTime;

  if (muzzleflash && bulletSpawnPoint) muzzleflash->transform.SetPosition(bulletSpawnPoint->transform.Position());
  if (balasTexto) balasTexto->text = std::to_string(balas);
  if (balasTextoReserva) balasTextoReserva->text = std::to_string(balasReserva);

  // Automatic fire comes before Aim and so sees the s left by the previous Update; single fire
  // below sees the value Aim has just set.
  if (in.GetButton("Fire1") && balas > 0 && auto_) TimedShot();
  Aim(t);
  if (in.GetButtonDown("Fire1") && balas > 0 && !auto_) TimedShot();

  // The reserve is not tested here: if it is empty, ReloadStep finds nothing to load and clears
  // rr.
  if (in.GetKeyDown(KeyCode::R) && balas < balasCargador && !rr) {
    if (anim) anim->SetTrigger("reload");
    rr = true;
    s = false;
  }
  if (in.GetKey(KeyCode::V)) {
    if (anim) anim->ResetTrigger("reload");
    rr = false;
    s = true;
    // Progress goes back to zero, so the next reload takes its full time.
    r = 0.0f;
  }

  if (m) {
    if (muzzleflash) muzzleflash->SetActive(true);
    // At 0.025 s a frame the sum passes 0.06 on the third frame and the flash goes out. A shot
    // fired meanwhile does not restart the count.
    mzs += t;
    if (mzs >= 0.06f) {
      m = false;
      if (muzzleflash) muzzleflash->SetActive(false);
      mzs = 0.0f;
    }
  }

  if (rr) ReloadStep(t);
  // Runs after ReloadStep, so in the frame a reload ends this replaces the 7.0 set there.
  if (s && fpc) fpc->SprintSpeed = in.GetButton("Fire2") ? 4.0f : 7.5f;
}

void ShooterRaycast::Aim(float t) {
  const bool aiming = engine->Service<Input>().GetMouseButton(1);
  const Vector3 pose = aiming ? ads : hip;
  // adsTime and no are rates, not durations: adsTime 10 with a 0.02 s frame gives a blend fraction
  // of 0.2 from the present pose.
  if (model)
    model->transform.SetLocalPosition(Vector3::Slerp(model->transform.LocalPosition(), pose, (aiming ? adsTime : no) * t));
  s = false;
  if (!cam) return;
  // Ready only once the view has settled at the limit it is heading for.
  if (aiming) {
    // The full way from 70 to 48 at 100 a second takes 0.22 s, and Aim keeps s false for that
    // long.
    cam->fieldOfView -= 100.0f * t;
    if (cam->fieldOfView <= kAimFov) {
      cam->fieldOfView = kAimFov;
      s = true;
    }
  } else {
    cam->fieldOfView += 100.0f * t;
    if (cam->fieldOfView >= kHipFov) {
      cam->fieldOfView = kHipFov;
      s = true;
    }
  }
}

void ShooterRaycast::TimedShot() {
  // The view may have settled during a reload; a running reload still blocks the trigger.
  if (!(engine->time.time > timeLast) || !s || rr) return;
  m = true;
  // The next shot must come later than this time: with fireRate 0.5, a shot at 5.0 bars the
  // trigger up to and including 5.5.
  timeLast = engine->time.time + fireRate;
  Shot();
}

// Sets one of the two zone flags and leaves the other as it was.
void ShooterRaycast::Mark(Enemy& zombie, bool head) {
  en = &zombie;
  engine->log.Info(head ? "Disparo en la cabeza" : "Disparo en el cuerpo");
  if (zombie.blood) engine->Instantiate(*zombie.blood, rayHit.point, zombie.transform->Rotation());
  (head ? zombie.chead : zombie.cbody) = true;
}

void ShooterRaycast::Shot() {
  if (asc && shoot) asc->PlayOneShot(shoot);
  if (recoil) recoil->recoil();
  if (cam) {
    const Transform& from = *cam->transform;
    rayHit = RaycastHit{};
    if (engine->Service<Physics>().Raycast(from.Position(), from.Forward(), rayHit)) {
      Collider& c = *rayHit.collider;
      GameObject& struck = *c.gameObject;
      if (struck.CompareTag("Enemy")) {
        // Hit zones ride on the zombie's bones, below the object that holds its record.
        if (Enemy* z = struck.GetComponentInParent<Enemy>()) Mark(*z, c.Shape() == ColliderShape::Sphere);
      } else if (c.Shape() == ColliderShape::Capsule && c.Bounds().Contains(rayHit.point) &&
                 struck.GetComponent<Enemy>()) {
        // An object without the Enemy tag counts as a body hit only if it carries the Enemy
        // component itself; its parents are not searched.
        Mark(*struck.GetComponent<Enemy>(), false);
      } else if (struck.CompareTag("Enviroment") && hole) {
        const Vector3 p = rayHit.point;
        engine->Instantiate(*hole, {p.x, p.y + 0.001f, p.z + 0.001f}, Quaternion::Euler(0.0f, 180.0f, 0.0f));
      }
    }
  }
  // A round is spent whether or not the ray hits. Update tests balas before each TimedShot, so the
  // count does not go below zero.
  --balas;
}

void ShooterRaycast::ReloadStep(float t) {
  const Input& in = engine->Service<Input>();
  if (fpc) fpc->SprintSpeed = 4.0f;
  s = false;
  // r is still zero in the frame that starts a reload, so these keys cancel only one that has made
  // progress.
  if ((in.GetKeyDown(KeyCode::E) || in.GetKeyDown(KeyCode::Q)) && r > 0.0f) {
    if (model) model->transform.SetLocalPosition(hip);
    if (fpc) fpc->SprintSpeed = 7.0f;
    s = true;
    rr = false;
    r = 0.0f;
    return;
  }
  if (in.GetKeyDown(KeyCode::V)) {
    if (anim) anim->ResetTrigger("reload");
    return;
  }
  if (balas != balasCargador && balasReserva > 0) {
    r += t;
    // Started once within the first tenth of a second, not restarted every frame of it.
    if (r <= 0.1f && asc && reloadSound && !(asc->clip == reloadSound && asc->IsPlaying())) {
      asc->clip = reloadSound;
      asc->Play();
    }
    if (r >= reloadTime) {
      // Moves what fits or what is left, whichever is less: with 12 of 30 loaded and 10 in
      // reserve, 10 move, giving 22 and 0.
      const int moved = std::min(balasCargador - balas, balasReserva);
      balas += moved;
      balasReserva -= moved;
      rr = false;
      r = 0.0f;
      s = true;
      if (fpc) fpc->SprintSpeed = 7.0f;
      if (anim) anim->ResetTrigger("reload");
    }
    return;
  }
  // Reached with a full magazine or an empty reserve: the reload ends without moving rounds.
  r = 0.0f;
  rr = false;
  s = true;
}

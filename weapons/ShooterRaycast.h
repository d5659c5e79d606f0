#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/physics/RaycastHit.h"

namespace platform {
class Animator;
class AudioSource;
class Camera;
class Text;
}  // namespace platform
class Enemy;
class FirstPersonController;
class Recoil;

/// The desktop raycast gun: reads the mouse and keys itself, counts its own magazine and reserve,
/// aims by narrowing the view, reloads on a timer that keys can cancel, and marks the zone of the
/// zombie it hits without taking health. Not one of the weapon slots.
class ShooterRaycast : public platform::Behaviour {
 public:
  // Designer values.
  platform::Ref<platform::Text> balasTexto;
  platform::Ref<platform::Text> balasTextoReserva;
  int balasCargador = 0;
  int reserva = 0;
  platform::Ref<platform::GameObject> bulletSpawnPoint;
  platform::Ref<platform::GameObject> muzzleflash;
  float fireRate = 0.0f;
  float reloadTime = 0.0f;
  float adsTime = 0.0f;
  float no = 0.0f;
  bool auto_ = false;
  platform::Vector3 ads;
  platform::Vector3 hip;
  platform::AudioClipPtr shoot;
  platform::AudioClipPtr reloadSound;
  platform::Ref<platform::GameObject> model;
  platform::Ref<platform::Camera> cam;
  platform::Ref<platform::GameObject> hole;

  // Run-time state.
  int balas = 0;
  int balasReserva = 0;
  float timeLast = 0.0f;
  float r = 0.0f;
  bool rr = false;
  bool s = false;
  bool m = false;
  float mzs = 0.0f;
  platform::RaycastHit rayHit;
  platform::Ref<Enemy> en;
  platform::Ref<platform::Animator> anim;
  platform::Ref<FirstPersonController> fpc;
  platform::Ref<Recoil> recoil;
  platform::Ref<platform::AudioSource> asc;

  /// Field of view held while aiming, and at the hip.
  static constexpr float kAimFov = 48.0f;
  static constexpr float kHipFov = 70.0f;

  void Start() override;
  void Update() override;

 private:
  void TimedShot();
  void Shot();
  void Aim(float t);
  void ReloadStep(float t);
  void Mark(Enemy& zombie, bool head);
};

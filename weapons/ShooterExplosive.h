#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class Animator;
class AudioSource;
class Camera;
class Text;
}  // namespace platform
class HeadBob;
class Recoil;
class RunDetect;

/// A stand-alone launcher: its own magazine, reserve, aim pose and timed reload, launching a
/// projectile template at each shot. Not a weapon slot's gun.
class ShooterExplosive : public platform::Behaviour {
 public:
  // Designer values.
  platform::Ref<platform::Text> balasTexto;
  platform::Ref<platform::Text> balasTextoReserva;
  int balas = 0;
  int reserva = 0;
  float dispersionDeCadera = 0.0f;
  platform::Ref<platform::GameObject> holePoint;
  platform::Ref<platform::GameObject> bulletTemplate;
  platform::Ref<platform::GameObject> muzzleflash;
  float bulletSpeed = 0.0f;
  float fireRate = 0.0f;
  float reloadTime = 0.0f;
  float adsTime = 0.0f;
  float no = 0.0f;
  /// The launcher fires only while this is set (named `auto` by the designers; a C++ keyword).
  bool auto_ = false;
  platform::Ref<platform::Animator> WeaponAnimator;
  platform::Vector3 ads;
  platform::Vector3 hip;
  platform::AudioClipPtr shoot;
  platform::AudioClipPtr reloadSound;
  platform::Ref<platform::GameObject> model;
  platform::Ref<RunDetect> rd;
  platform::Ref<platform::GameObject> bulletSpawnPoint;
  platform::Ref<platform::Camera> cameraFOV;
  platform::Ref<HeadBob> hb;

  // Run-time state.
  int CargadorOculto = 0;
  int ReservaOculto = 0;
  bool aim = false;
  bool automatic = false;
  bool isAutoShoot = false;
  bool rr = false;
  bool isReloading = false;
  bool s = false;
  double timeLast = 0.0;
  bool m = false;
  double mzs = 0.0;
  float dispersionApuntado = 0.0f;
  double r = 0.0;
  platform::Ref<Recoil> recoil;
  platform::Ref<platform::AudioSource> asc;

  void Start() override;
  void Update() override;

  void reloadbutton();
  void autoShootOn();
  void autoShootOff();
  /// Toggles aiming only.
  void AimButton();
  void AutoAimAndShootOn();
  /// Clears aiming and the held trigger of every launcher in the scene.
  void AutoAimAndShootOff();

  const platform::OperationTable* Operations() const override;

  void Disparar();
  void Recargar();

 private:
  void WriteHud();
  bool AtAimPose() const;
};

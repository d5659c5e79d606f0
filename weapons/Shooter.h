#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Operations.h"
#include "platform/physics/Physics.h"

namespace platform {
class Animator;
class AudioSource;
class Camera;
class Image;
class Text;
}  // namespace platform

class AudioConfigAsset;
class Enemy;
class FirstPersonController;
class FirstPersonController2;
class HeadBob;
class Recoil;
class RunDetect;
class WeaponController;

/// One gun the player can hold: magazine and reserve, four fire modes, aiming and reload.
class Shooter : public platform::Behaviour {
 public:
  enum typeOfGun : std::int32_t { Semiauto = 0, Auto = 1, Explosive = 2, Shotgun = 3 };

  // Designer values.
  platform::Ref<platform::Text> balasTexto;
  platform::Ref<platform::Text> balasTextoReserva;
  platform::Ref<platform::Image> crossHairImage;
  int balas = 0;
  int reserva = 0;
  typeOfGun typeOfWeapon = Semiauto;
  float damage = 0.0f;
  float dispersionDeCadera = 0.0f;
  int ShotGunPerdigons = 0;
  platform::Ref<platform::GameObject> holePoint;
  platform::Ref<platform::GameObject> bulletTemplate;
  platform::Ref<platform::GameObject> muzzleflash;
  float bulletSpeed = 0.0f;
  float fireRate = 0.0f;
  float adsTime = 0.0f;
  float no = 0.0f;
  /// The gun fires only while this is set (named `auto` by the designers; a C++ keyword).
  bool auto_ = false;
  platform::Ref<platform::Animator> WeaponAnimator;
  platform::Vector3 ads;
  platform::Vector3 hip;
  std::shared_ptr<AudioConfigAsset> audioConfig;
  platform::Ref<platform::AudioSource> asc;
  platform::Ref<platform::GameObject> model;
  platform::Ref<Recoil> recoil;
  platform::Ref<platform::GameObject> hole;
  platform::Ref<platform::GameObject> glassHole;
  platform::Ref<platform::GameObject> enemyImpact;
  platform::Ref<WeaponController> weaponController;
  platform::Ref<RunDetect> rd;
  platform::Ref<FirstPersonController> fps;
  platform::Ref<FirstPersonController2> fpc;
  platform::Ref<platform::Camera> CamaraDelArma;
  platform::Ref<platform::GameObject> bulletSpawnPoint;
  platform::Ref<platform::Camera> cameraFOV;
  platform::Ref<HeadBob> hb;
  platform::Ref<Shooter> updatedWeapon;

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
  float x = 0.0f;
  float y = 0.0f;
  float dispersionApuntado = 0.0f;
  platform::RaycastHit rayHit;
  platform::Ref<Enemy> en;
  float normalFireRate = 0.0f;
  float poweredFireRate = 0.0f;
  bool isPowered = false;

  /// The start-up routine: full and idle. Shops call it again to refill the gun.
  void Start() override;
  /// The per-physics-step update.
  void FixedUpdate() override;

  void reloadbutton();
  void autoShootOn();
  void autoShootOff();
  void AimButton();
  void AutoAimAndShootOn();
  void AutoAimAndShootOff();
  void FalseStart();
  void SetFireRateValues();

  /// The penetrating shot ray of a single shot.
  void PenetrarRayos(platform::Vector3 origin, platform::Vector3 direction);
  /// One shotgun pellet.
  void ShotgunPellet();

  const platform::OperationTable* Operations() const override;

  /// Whether the model sits exactly at the aim pose.
  bool AtAimPose() const;

 private:
  void Disparar();
  void ManejarDisparo();
  void Recargar();
  void WriteHud();
  platform::Vector3 ShotDirection() const;
};

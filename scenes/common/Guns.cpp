#include "scenes/common/Guns.h"

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "weapons/AudioConfigAsset.h"
#include "weapons/Recoil.h"
#include "weapons/WeaponEvents.h"

using namespace platform;

namespace scenes {

std::shared_ptr<const AnimatorController> MakeGunController(const GunDesign& design) {
  auto idle = std::make_shared<AnimationClip>(design.name + " idle", 2.0f, true);
  // Curves move the drawn body below the model, never the model: aiming moves the model itself.
  idle->PositionKey("Body", 0.0f, Vector3{}).PositionKey("Body", 1.0f, Vector3{0, 0.004f, 0}).PositionKey("Body", 2.0f, Vector3{});
  auto reload = std::make_shared<AnimationClip>(design.name + " reload", design.reloadLength, false);
  // The magazine drops out and comes back: the model dips and rolls.
  reload->RotationKey("Body", 0.0f, Quaternion::identity())
      .RotationKey("Body", design.reloadLength * 0.3f, Quaternion::Euler(25, 0, 30))
      .RotationKey("Body", design.reloadLength * 0.8f, Quaternion::Euler(20, 0, 25))
      .RotationKey("Body", design.reloadLength, Quaternion::identity());
  reload->AddEvent(design.reloadSoundAt, "playSound");
  reload->AddEvent(design.reloadAt, "Reload");
  auto c = std::make_shared<AnimatorController>(design.name);
  c->AddState("Idle", idle);
  c->AddState("Reload", reload);
  c->AddTransition("Idle", "Reload", TransitionSpec::OnTrigger("reload"));
  c->AddTransition("Reload", "Idle", TransitionSpec::OnTrigger("idle").Blend(0.1f));
  return c;
}

Shooter* MakeGun(Engine& engine, Transform* parent, const GunDesign& design) {
  GameObject* gun = engine.CreateGameObject(design.name, parent);
  gun->SetActive(false);
  GameObject* model = engine.CreateGameObject(design.name + "Model", &gun->transform);
  model->transform.SetLocalPosition(design.hip);
  engine.CreateGameObject("Body", &model->transform);
  GameObject* muzzle = engine.CreateGameObject("Muzzle", &model->transform);
  muzzle->transform.SetLocalPosition({0, 0.02f, design.size.z * 0.5f + 0.02f});
  GameObject* flash = engine.CreateGameObject("MuzzleFlash", &gun->transform);

  auto* source = gun->AddComponent<AudioSource>();
  auto* recoil = gun->AddComponent<Recoil>();
  auto* animator = model->AddComponent<Animator>(MakeGunController(design));
  auto* events = model->AddComponent<WeaponEvents>();

  auto* s = gun->AddComponent<Shooter>();
  s->typeOfWeapon = design.type;
  s->balas = design.balas;
  s->reserva = design.reserva;
  s->damage = design.damage;
  s->dispersionDeCadera = design.dispersionDeCadera;
  s->ShotGunPerdigons = design.pellets;
  s->fireRate = design.fireRate;
  s->adsTime = design.adsTime;
  s->no = design.no;
  s->auto_ = true;
  s->hip = design.hip;
  s->ads = design.ads;
  s->model = model;
  s->holePoint = muzzle;
  s->bulletSpawnPoint = muzzle;
  s->muzzleflash = flash;
  s->WeaponAnimator = animator;
  s->asc = source;
  s->recoil = recoil;
  s->audioConfig = design.sounds;
  s->SetFireRateValues();
  events->sh = s;
  events->asc = source;
  return s;
}

}  // namespace scenes

#include "scenes/common/Guns.h"

#include "scenes/common/Primitives.h"

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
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

namespace {

// A gun part: drawn by the weapon camera only, casting no shadow into the world.
GameObject* GunPart(Engine& e, const char* name, Transform* parent, PrimitiveType type, Vector3 pos, Vector3 scale,
                    const MaterialPtr& material) {
  GameObject* go = Part(e, name, parent, type, pos, scale, material);
  go->layer = Layers::Weapon;
  go->GetComponent<MeshRenderer>()->shadowCasting = ShadowCastingMode::Off;
  return go;
}

// Receiver, barrel and grip, sized from the design, under the animated body.
void GunParts(Engine& e, Transform* body, const GunDesign& d) {
  MaterialPtr metal = Material::Make(d.name + " metal", d.metal);
  metal->smoothness = 0.7f;
  MaterialPtr grip = Material::Make(d.name + " grip", d.grip, TextureKind::Stripes, 30.0f);
  Vector3 s = d.size;
  GunPart(e, "Receiver", body, PrimitiveType::Box, {0, 0, 0}, {s.x, s.y * 0.8f, s.z}, metal);
  GunPart(e, "Barrel", body, PrimitiveType::Box, {0, s.y * 0.2f, s.z * 0.6f}, {s.x * 0.45f, s.x * 0.45f, s.z * 0.5f},
       metal);
  GunPart(e, "Grip", body, PrimitiveType::Box, {0, -s.y * 0.75f, -s.z * 0.25f}, {s.x * 0.85f, s.y * 1.1f, s.x * 1.2f},
       grip);
}

}  // namespace

Shooter* MakeGun(Engine& engine, Transform* parent, const GunDesign& design) {
  GameObject* gun = engine.CreateGameObject(design.name, parent);
  gun->SetActive(false);
  GameObject* model = engine.CreateGameObject(design.name + "Model", &gun->transform);
  model->transform.SetLocalPosition(design.hip);
  GameObject* body = engine.CreateGameObject("Body", &model->transform);
  GunParts(engine, &body->transform, design);
  GameObject* muzzle = engine.CreateGameObject("Muzzle", &model->transform);
  muzzle->transform.SetLocalPosition({0, design.size.y * 0.2f, design.size.z * 0.85f + 0.02f});
  GameObject* flash = engine.CreateGameObject("MuzzleFlash", &gun->transform);

  for (GameObject* go : {gun, model, body, muzzle, flash}) go->layer = Layers::Weapon;
  auto* source = gun->AddComponent<AudioSource>();
  // The flash: a small additive burst at the muzzle, shown for a few hundredths of a second a shot.
  {
    MaterialPtr glow = Material::Make(design.name + " flash", {1.0f, 0.8f, 0.4f, 1.0f});
    glow->emission = {1.0f, 0.75f, 0.3f, 1.0f};
    glow->blend = BlendMode::Additive;
    glow->unlit = true;
    GunPart(engine, "Burst", &flash->transform, PrimitiveType::Sphere, {0, 0, 0}, {0.09f, 0.09f, 0.14f}, glow);
  }
  auto* animator = model->AddComponent<Animator>(MakeGunController(design));
  auto* events = model->AddComponent<WeaponEvents>();

  auto* s = gun->AddComponent<Shooter>();
  // Added after the gun: its step must see the kicks of the gun's step.
  auto* recoil = gun->AddComponent<Recoil>();
  recoil->recoilX = design.recoilX;
  recoil->recoilY = design.recoilY;
  recoil->recoilZ = design.recoilZ;
  recoil->kickBackZ = design.kickBackZ;
  recoil->snappiness = design.snappiness;
  recoil->returnAumount = design.returnAumount;
  // The view's kick is up to the rig that owns the camera.
  recoil->cameraRecoil = 0.0f;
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

#include "scenes/common/Guns.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "scenes/common/Primitives.h"

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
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

using Wave = SoundSynth::Wave;

// A metal part striking another: a bright noise tick over two ringing partials.
SoundSynth Click(float ring, float seconds, std::uint64_t seed, float brightness = 2500.0f) {
  SoundSynth c = SoundSynth::Noise(seconds, seed).HighPass(brightness).ExpDecay(seconds * 0.08f);
  c.Mix(SoundSynth::Tone(ring, seconds, Wave::Sine, 0.45f).ExpDecay(seconds * 0.2f));
  c.Mix(SoundSynth::Tone(ring * 1.53f, seconds, Wave::Sine, 0.2f).ExpDecay(seconds * 0.12f));
  return c;
}

// Metal sliding on metal (a magazine leaving its well, a slide drawn back).
SoundSynth Slide(float seconds, std::uint64_t seed, float gain) {
  return SoundSynth::Noise(seconds, seed, gain)
      .HighPass(900.0f)
      .LowPass(3500.0f)
      .Tremolo(70.0f, 0.5f)
      .Envelope({seconds * 0.3f, seconds * 0.2f, 0.6f, seconds * 0.4f});
}

// A heavy part seating home: a click with a low knock under it (the same knock for every part and
// gun, so it is made once).
SoundSynth Clack(float ring, std::uint64_t seed) {
  static const SoundSynth knock = SoundSynth::Sweep(170.0f, 70.0f, 0.07f, Wave::Sine, 0.6f).ExpDecay(0.015f);
  SoundSynth c = Click(ring, 0.09f, seed, 1800.0f);
  c.Mix(knock);
  return c;
}

// How one kind of gun's shot is made.
struct ShotRecipe {
  float crackCut;    // high-pass of the first instant's crack, Hz
  float thumpFrom;   // the body's falling sweep, Hz
  float thumpTo;
  float thumpLength;
  float tailCut;     // low-pass of the blast's noise tail, Hz
  float tailHalfLife;
  float roomHalfLife;  // the slower, darker die-away after it
  float length;
  float drive;       // soft clipping: grit
};

// A shot: a sharp crack, a falling thump and a noise tail that dies away with a darker room tail.
SoundSynth Shot(const ShotRecipe& r, std::uint64_t seed, float pitch) {
  SoundSynth crack = SoundSynth::Noise(0.03f, seed).HighPass(r.crackCut).ExpDecay(0.004f);
  SoundSynth thump = SoundSynth::Sweep(r.thumpFrom * pitch, r.thumpTo * pitch, r.thumpLength, Wave::Sine)
                         .ExpDecay(r.thumpLength * 0.3f);
  SoundSynth tail = SoundSynth::Noise(r.length, seed + 1).LowPass(r.tailCut).LowPass(r.tailCut * 1.5f)
                        .ExpDecay(r.tailHalfLife);
  SoundSynth room = SoundSynth::Noise(r.length, seed + 2).LowPass(r.tailCut * 0.3f).ExpDecay(r.roomHalfLife);
  SoundSynth shot = tail.Normalize(0.7f);
  shot.Mix(room.Normalize(0.35f)).Mix(thump, 0.0f, 0.9f).Mix(crack.Normalize(1.0f));
  return shot.Saturate(r.drive).Envelope({0.0004f, 0.001f, 1.0f, 0.03f}).Normalize(0.95f);
}

// The gun's voice for its last round: the shot with the empty action ringing after it.
SoundSynth LastShot(const ShotRecipe& r, std::uint64_t seed) {
  // A drier blast, so the ring of the locked action stands out.
  ShotRecipe dry = r;
  dry.tailHalfLife *= 0.6f;
  dry.roomHalfLife *= 0.5f;
  SoundSynth s = Shot(dry, seed, 1.0f);
  // The ring is the same for every gun: made once.
  static const SoundSynth ping = [] {
    SoundSynth p = SoundSynth::Tone(2650.0f, 0.7f, Wave::Sine, 0.4f).ExpDecay(0.14f);
    p.Mix(SoundSynth::Tone(3970.0f, 0.6f, Wave::Sine, 0.22f).ExpDecay(0.1f));
    p.Mix(SoundSynth::Tone(5310.0f, 0.4f, Wave::Sine, 0.12f).ExpDecay(0.06f));
    p.Envelope({0.001f, 0.01f, 1.0f, 0.05f});
    return p;
  }();
  s.Mix(ping, 0.03f).Mix(Click(1900.0f, 0.06f, seed + 9), 0.06f, 0.7f);
  return s.Normalize(0.95f);
}

// One kind of gun's clips and volumes.
struct Kit {
  std::vector<AudioClipPtr> shots;
  AudioClipPtr last, reload, empty, ready;
  float volumeFire = 0.8f;
  float volumeReload = 0.7f;
};

Kit MakeKit(Shooter::typeOfGun type) {
  const std::string name = type == Shooter::Semiauto ? "pistol"
                           : type == Shooter::Auto   ? "rifle"
                           : type == Shooter::Shotgun ? "shotgun"
                                                      : "launcher";
  const std::uint64_t base = 1000 + 100 * static_cast<std::uint64_t>(type);
  ShotRecipe recipe;
  Kit k;
  SoundSynth reload, ready, empty;
  switch (type) {
    case Shooter::Semiauto:
      // A snappy, bright crack with a short tail.
      recipe = {2600.0f, 230.0f, 75.0f, 0.09f, 3200.0f, 0.04f, 0.1f, 0.4f, 2.0f};
      k.volumeFire = 0.75f;
      // Magazine out, a new one slapped in, the slide let go.
      reload = Click(1800.0f, 0.05f, base + 10);
      reload.Mix(Slide(0.14f, base + 11, 0.3f), 0.06f)
          .Mix(Slide(0.08f, base + 12, 0.25f), 0.5f)
          .Mix(Clack(950.0f, base + 13), 0.6f)
          .Mix(Slide(0.07f, base + 14, 0.3f), 0.86f)
          .Mix(Click(1400.0f, 0.05f, base + 15), 0.9f, 0.8f)
          .Mix(Clack(1150.0f, base + 16), 1.02f);
      ready = Click(1400.0f, 0.05f, base + 20);
      ready.Mix(Slide(0.08f, base + 21, 0.3f), 0.02f).Mix(Clack(1150.0f, base + 22), 0.14f);
      empty = Click(3300.0f, 0.035f, base + 30, 3500.0f);
      break;
    case Shooter::Auto:
      // A deeper, grittier report whose tail is short enough for ten shots a second.
      recipe = {1900.0f, 160.0f, 52.0f, 0.12f, 2300.0f, 0.05f, 0.09f, 0.42f, 3.0f};
      k.volumeFire = 0.65f;
      // Magazine release, the long magazine out and in, the bolt drawn and slammed home.
      reload = Click(1300.0f, 0.06f, base + 10);
      reload.Mix(Slide(0.22f, base + 11, 0.3f), 0.08f)
          .Mix(Slide(0.12f, base + 12, 0.25f), 0.78f)
          .Mix(Clack(720.0f, base + 13), 0.92f)
          .Mix(Click(1100.0f, 0.06f, base + 14), 1.32f, 0.9f)
          .Mix(Slide(0.1f, base + 15, 0.3f), 1.35f)
          .Mix(Clack(820.0f, base + 16), 1.52f);
      ready = Click(1100.0f, 0.06f, base + 20);
      ready.Mix(Slide(0.1f, base + 21, 0.3f), 0.03f).Mix(Clack(820.0f, base + 22), 0.2f);
      empty = Click(2500.0f, 0.04f, base + 30, 3000.0f);
      break;
    case Shooter::Shotgun:
      // A heavy boom with a long, dark tail.
      recipe = {1300.0f, 110.0f, 36.0f, 0.2f, 1500.0f, 0.1f, 0.22f, 0.9f, 2.5f};
      k.volumeFire = 0.9f;
      // Shells pushed in, then the pump racked back and forward.
      reload = Click(1600.0f, 0.05f, base + 10);
      for (int i = 1; i < 4; ++i) reload.Mix(Click(1500.0f + 60.0f * i, 0.05f, base + 10 + i), 0.25f * i);
      reload.Mix(Slide(0.12f, base + 15, 0.35f), 1.0f)
          .Mix(Clack(600.0f, base + 16), 1.1f)
          .Mix(Slide(0.1f, base + 17, 0.3f), 1.22f)
          .Mix(Clack(680.0f, base + 18), 1.32f);
      ready = Slide(0.12f, base + 20, 0.35f);
      ready.Mix(Clack(600.0f, base + 21), 0.1f).Mix(Slide(0.1f, base + 22, 0.3f), 0.22f).Mix(Clack(680.0f, base + 23), 0.32f);
      empty = Click(2000.0f, 0.05f, base + 30, 2500.0f);
      break;
    case Shooter::Explosive: {
      // A hollow thump and the rush of the projectile leaving the tube.
      recipe = {700.0f, 190.0f, 45.0f, 0.25f, 800.0f, 0.1f, 0.2f, 0.8f, 1.5f};
      k.volumeFire = 0.9f;
      reload = Slide(0.3f, base + 10, 0.3f);
      reload.Mix(Clack(420.0f, base + 11), 0.45f).Mix(Click(900.0f, 0.08f, base + 12), 0.8f).Mix(Clack(500.0f, base + 13), 1.0f);
      ready = Click(900.0f, 0.08f, base + 20);
      ready.Mix(Clack(500.0f, base + 21), 0.15f);
      empty = Click(1500.0f, 0.06f, base + 30, 2000.0f);
      break;
    }
  }
  const float pitches[] = {1.0f, 0.94f, 1.06f};
  for (int i = 0; i < 3; ++i) {
    SoundSynth shot = Shot(recipe, base + 40 + 3 * static_cast<std::uint64_t>(i), pitches[i]);
    if (type == Shooter::Explosive) {
      SoundSynth rush = SoundSynth::Noise(0.6f, base + 60 + static_cast<std::uint64_t>(i), 0.4f)
                            .HighPass(1200.0f)
                            .LowPass(4000.0f)
                            .Envelope({0.08f, 0.1f, 0.6f, 0.4f});
      shot.Mix(rush, 0.02f).Normalize(0.95f);
    }
    k.shots.push_back(std::move(shot).ToClip(name + " shot " + std::to_string(i + 1)));
  }
  k.last = LastShot(recipe, base + 50).ToClip(name + " last shot");
  k.reload = std::move(reload).Envelope({0.0005f, 0.001f, 1.0f, 0.02f}).Normalize(0.9f).ToClip(name + " reload");
  k.ready = std::move(ready).Normalize(0.85f).ToClip(name + " ready");
  k.empty = std::move(empty).Normalize(0.7f).ToClip(name + " empty");
  return k;
}

const Kit& KitFor(Shooter::typeOfGun type) {
  // Made once: the clips are immutable and shared by every gun of every scene.
  static const std::array<Kit, 4> kits = {MakeKit(Shooter::Semiauto), MakeKit(Shooter::Auto),
                                          MakeKit(Shooter::Explosive), MakeKit(Shooter::Shotgun)};
  int i = static_cast<int>(type);
  return kits[static_cast<std::size_t>(i >= 0 && i < 4 ? i : 0)];
}

}  // namespace

std::shared_ptr<AudioConfigAsset> MakeGunSounds(Shooter::typeOfGun type) {
  const Kit& k = KitFor(type);
  auto set = std::make_shared<AudioConfigAsset>();
  set->volumeFire = k.volumeFire;
  set->volumeReload = k.volumeReload;
  set->fireClips = k.shots;
  set->lastBulletClip = k.last;
  set->reloadClip = k.reload;
  set->emptyClip = k.empty;
  set->GunIsReady = k.ready;
  return set;
}

std::shared_ptr<const AnimatorController> MakeSprintController() {
  auto idle = std::make_shared<AnimationClip>("arms idle", 1.0f, true);
  idle->PositionKey("", 0.0f, Vector3{}).PositionKey("", 1.0f, Vector3{});
  idle->RotationKey("", 0.0f, Quaternion::identity()).RotationKey("", 1.0f, Quaternion::identity());
  // Running: the gun drops and turns across the chest, bouncing with each stride.
  const float stride = 0.36f;
  const Vector3 low{-0.02f, -0.025f, -0.02f};
  const Quaternion across = Quaternion::Euler(9.0f, -24.0f, 22.0f);
  auto run = std::make_shared<AnimationClip>("arms running", stride * 2.0f, true);
  run->PositionKey("", 0.0f, low)
      .PositionKey("", stride * 0.5f, low + Vector3{0.012f, -0.018f, 0})
      .PositionKey("", stride, low)
      .PositionKey("", stride * 1.5f, low + Vector3{-0.012f, -0.018f, 0})
      .PositionKey("", stride * 2.0f, low);
  run->RotationKey("", 0.0f, across)
      .RotationKey("", stride * 0.5f, across * Quaternion::Euler(2.0f, 0, 3.0f))
      .RotationKey("", stride, across)
      .RotationKey("", stride * 1.5f, across * Quaternion::Euler(2.0f, 0, -3.0f))
      .RotationKey("", stride * 2.0f, across);
  auto c = std::make_shared<AnimatorController>("sprint");
  c->AddState("Idle", idle);
  c->AddState("Running", run);
  c->AddTransition("Idle", "Running", TransitionSpec::OnTrigger("isRunning").Blend(0.18f));
  c->AddTransition("Running", "Idle", TransitionSpec::OnTrigger("notRunning").Blend(0.22f));
  return c;
}

namespace {

// A gun part: drawn by the weapon camera only, casting no shadow into the world.
GameObject* GunPart(Engine& e, const char* name, Transform* parent, PrimitiveType type, Vector3 pos, Vector3 scale,
                    const MaterialPtr& material) {
  GameObject* go = Part(e, name, parent, type, pos, scale, material);
  go->SetLayer(Layers::Weapon);
  go->GetComponent<MeshRenderer>()->shadowCasting = ShadowCastingMode::Off;
  return go;
}

// Receiver, barrel and grip, sized from the design, under the animated body, and the two hands
// holding it (a long gun is held under its barrel, a pistol in both hands at the grip).
void GunParts(Engine& e, Transform* body, const GunDesign& d) {
  MaterialPtr metal = Material::Make(d.name + " metal", d.metal);
  metal->smoothness = 0.7f;
  MaterialPtr grip = Material::Make(d.name + " grip", d.grip, TextureKind::Stripes, 30.0f);
  Vector3 s = d.size;
  GunPart(e, "Receiver", body, PrimitiveType::Box, {0, 0, 0}, {s.x, s.y * 0.8f, s.z}, metal);
  GunPart(e, "Barrel", body, PrimitiveType::Box, {0, s.y * 0.2f, s.z * 0.6f}, {s.x * 0.45f, s.x * 0.45f, s.z * 0.5f},
       metal);
  Vector3 gripAt{0, -s.y * 0.75f, -s.z * 0.25f};
  GunPart(e, "Grip", body, PrimitiveType::Box, gripAt, {s.x * 0.85f, s.y * 1.1f, s.x * 1.2f}, grip);

  MaterialPtr skin = Material::Make("hands", {0.78f, 0.58f, 0.45f, 1.0f});
  MaterialPtr sleeve = Material::Make("sleeves", {0.2f, 0.24f, 0.17f, 1.0f}, TextureKind::Noise, 40.0f);
  GunPart(e, "RightHand", body, PrimitiveType::Box, gripAt + Vector3{0.004f, 0.01f, 0}, {s.x * 1.5f, 0.05f, 0.06f},
          skin);
  GunPart(e, "RightArm", body, PrimitiveType::Box, gripAt + Vector3{0.035f, -0.05f, -0.16f}, {0.065f, 0.065f, 0.3f},
          sleeve)->transform.SetLocalRotation(Quaternion::Euler(-18.0f, -12.0f, 0.0f));
  bool longGun = s.z > 0.35f;
  Vector3 leftAt = longGun ? Vector3{-s.x * 0.45f, -s.y * 0.4f, s.z * 0.28f} : gripAt + Vector3{-s.x * 0.9f, -0.005f, 0.01f};
  GunPart(e, "LeftHand", body, PrimitiveType::Box, leftAt, {0.055f, 0.045f, 0.07f}, skin);
  GunPart(e, "LeftArm", body, PrimitiveType::Box, leftAt + Vector3{-0.07f, -0.05f, -0.15f}, {0.065f, 0.065f, 0.3f},
          sleeve)->transform.SetLocalRotation(Quaternion::Euler(-15.0f, 28.0f, 0.0f));
}

}  // namespace

Vector3 AimPose(const GunDesign& design) {
  Vector3 at = design.ads;
  at.z = std::max(at.z, design.size.z * 0.5f + design.eyeRelief);
  return at;
}

GunDesign UpgradedDesign(const GunDesign& base) {
  GunDesign d = base;
  d.name = base.name + " Mk II";
  d.balas = base.balas + (base.balas + 1) / 2;
  d.reserva = base.reserva + (base.reserva + 1) / 2;
  d.damage = base.damage * 2.0f;
  d.fireRate = base.fireRate * 0.85f;
  d.dispersionDeCadera = base.dispersionDeCadera * 0.8f;
  d.metal = {0.62f, 0.48f, 0.16f, 1.0f};
  d.grip = {0.12f, 0.1f, 0.1f, 1.0f};
  return d;
}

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

  for (GameObject* go : {gun, model, body, muzzle, flash}) go->SetLayer(Layers::Weapon);
  auto* source = gun->AddComponent<AudioSource>();
  // The flash: a small additive burst at the muzzle, shown for a few hundredths of a second a shot: a
  // hot round core over a fainter halo, both soft-edged quads facing back at the eye.
  {
    MaterialPtr core = Material::Make(design.name + " flash", {1.0f, 0.85f, 0.55f, 1.0f}, TextureKind::Radial);
    core->emission = {1.0f, 0.8f, 0.45f, 1.0f};
    core->textureContrast = 0.5f;
    core->blend = BlendMode::Additive;
    core->unlit = true;
    MaterialPtr halo = Material::Make(design.name + " flash halo", {0.5f, 0.28f, 0.08f, 0.6f}, TextureKind::Radial);
    halo->emission = {0.35f, 0.18f, 0.04f, 1.0f};
    halo->textureContrast = 0.8f;
    halo->blend = BlendMode::Additive;
    halo->unlit = true;
    float r = design.size.x;
    GunPart(engine, "Core", &flash->transform, PrimitiveType::Quad, {0, 0, 0.01f}, {r * 1.4f, r * 1.4f, 1.0f}, core);
    GunPart(engine, "Halo", &flash->transform, PrimitiveType::Quad, {0, 0, 0.012f}, {r * 3.0f, r * 3.0f, 1.0f}, halo);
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
  s->ads = AimPose(design);
  s->model = model;
  s->holePoint = muzzle;
  s->bulletSpawnPoint = muzzle;
  s->muzzleflash = flash;
  s->WeaponAnimator = animator;
  s->asc = source;
  s->recoil = recoil;
  s->audioConfig = design.sounds ? design.sounds : MakeGunSounds(design.type);
  s->SetFireRateValues();
  events->sh = s;
  events->asc = source;
  return s;
}

}  // namespace scenes

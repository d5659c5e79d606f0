/*
 * Assembles the player's explosive and melee weapons from primitive shapes, code-made animation
 * clips and synthesized sounds. Both blasts come from one shared recipe, which differs by radius,
 * tag, sound and the component on the hurting volume. Templates are built from the inside out: the
 * blast first, then the round or grenade that refers to it, then the weapon that launches it. The
 * launcher is an ordinary slot gun given such a round, while the knife and grenade hand are
 * attached to components that already sit on the player's body. The animators' events time the
 * actions, so clip keys, event times and the names of child objects have to stay in step.
 */
#include "scenes/common/Explosives.h"

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "player/Player.h"
#include "scenes/common/PlayerRig.h"
#include "scenes/common/Primitives.h"
#include "weapons/Bala.h"
#include "weapons/BlastFeel.h"
#include "weapons/Explosive.h"
#include "weapons/GrenadeInsta.h"
#include "weapons/GrenadeRange.h"
#include "weapons/GrenadeScript.h"
#include "weapons/WeaponController.h"
#include "weapons/balaCuchillo.h"
#include "weapons/knife.h"
#include "weapons/knifeEvent.h"
#include "zombies/DamageRange.h"
#include "zombies/destraoyer.h"

using namespace platform;

namespace scenes {

namespace {

// A deep thump under a noisy crack, then the tail: a rumble rolling away for seconds and two
// late, dull echoes off the surroundings.
AudioClipPtr BlastSound(const char* name, std::uint64_t seed) {
  // The crack, rumble and echo use seed, seed + 1 and seed + 2. The grenade's 17 covers 17 to 19
  // and the launcher's 31 covers 31 to 33, so a new blast needs a seed at least three away from
  // both to get noise of its own.
  return SoundSynth::Kept(name, [seed] {
    // The thump takes no seed: every blast shares one.
    static const SoundSynth thump =
        SoundSynth::Sweep(90.0f, 28.0f, 1.4f, SoundSynth::Wave::Sine, 1.0f).Envelope({0.002f, 0.25f, 0.35f, 0.9f});
    // A copy, because mixing and saturating change the sound they are called on and the thump is
    // shared.
    SoundSynth boom = thump;
    SoundSynth crack = SoundSynth::Noise(1.4f, seed).LowPass(2200.0f).Envelope({0.001f, 0.08f, 0.25f, 1.1f});
    boom.Mix(crack, 0.0f, 0.9f).Saturate(2.5f);
    SoundSynth rumble = SoundSynth::Noise(3.6f, seed + 1, 0.55f).LowPass(260.0f).LowPass(260.0f).ExpDecay(0.9f);
    rumble.Tremolo(3.0f, 0.35f);
    SoundSynth echo = SoundSynth::Noise(1.2f, seed + 2, 0.5f).LowPass(700.0f).ExpDecay(0.18f);
    // The silence sets the length of the whole clip. The longest layer, the rumble, starts at 0.05
    // s and runs 3.6 s, so it ends at 3.65 s, inside the 3.8 s. The blast object's 4 s must stay
    // above this length.
    SoundSynth out = SoundSynth::Silence(3.8f);
    out.Mix(boom).Mix(rumble, 0.05f, 0.8f).Mix(echo, 0.32f, 0.45f).Mix(echo, 0.71f, 0.25f);
    return out.Normalize(0.95f);
  });
}

// What the player sees and hears of a blast; the hurting volume is the child "Range". A fireball
// that swells and dies, embers, a flash of light on the surroundings, smoke that lingers and rises,
// a shake of the player's view by his distance and the blast's sound with its tail.
template <class Range>
GameObject* ExplosionTemplate(Engine& e, const char* name, float radius, const char* tag, AudioClipPtr sound) {
  GameObject* t = e.CreateTemplate(name);
  t->AddComponent<destraoyer>()->time = 4.0f;  // the smoke and the sound's tail outlast the fire
  auto* source = t->AddComponent<AudioSource>(std::move(sound));
  source->playOnAwake = true;
  source->volume = 1.0f;
  // The fireball, flash and smoke are handed to this component as they are built below; a part
  // that is not handed over stays out of its reach.
  auto* feel = t->AddComponent<BlastFeel>();
  // Additive over a bright floor saturates quickly: a dim orange core inside a dimmer red shell.
  MaterialPtr fire = Material::Make(std::string(name) + " fire", {0.75f, 0.32f, 0.06f, 1.0f});
  fire->emission = {0.6f, 0.22f, 0.03f, 1.0f};
  fire->blend = BlendMode::Additive;
  fire->unlit = true;
  MaterialPtr shell = Material::Make(std::string(name) + " shell", {0.35f, 0.08f, 0.02f, 1.0f});
  shell->blend = BlendMode::Additive;
  shell->unlit = true;
  // Everything visible scales with the reach, so a retuned radius keeps its look: 3 m gives a ball
  // scaled 1.65 by 1.5 by 1.65, and 3.5 m gives 1.925 by 1.75 by 1.925.
  const Vector3 ballSize{radius * 0.55f, radius * 0.5f, radius * 0.55f};
  GameObject* ball = Part(e, "Fireball", &t->transform, PrimitiveType::Sphere, {0, 0.4f, 0}, ballSize, fire);
  ball->GetComponent<MeshRenderer>()->shadowCasting = ShadowCastingMode::Off;
  // A child of the ball, so it takes on the ball's scale: its 1.6 is relative, and the shell
  // swells and shrinks with the core without being driven itself.
  Part(e, "Shell", &ball->transform, PrimitiveType::Sphere, {0, 0, 0}, {1.6f, 1.6f, 1.6f}, shell)
      ->GetComponent<MeshRenderer>()
      ->shadowCasting = ShadowCastingMode::Off;
  feel->fireball = ball;
  feel->fireballSize = ballSize;
  GameObject* embers = e.CreateGameObject("Embers", &t->transform);
  embers->transform.SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // thrown upward
  auto* burst = embers->AddComponent<ParticleBurst>();
  burst->count = 64;
  burst->lifetime = 1.1f;
  burst->minSpeed = 2.0f;
  burst->maxSpeed = radius * 3.0f;
  burst->coneAngle = 85.0f;
  burst->startSize = 0.16f;
  burst->endSize = 0.04f;
  burst->gravity = 5.0f;
  burst->startColor = {1.0f, 0.7f, 0.25f, 1.0f};
  burst->endColor = {0.25f, 0.22f, 0.2f, 0.0f};
  GameObject* flash = e.CreateGameObject("Flash", &t->transform);
  flash->transform.SetLocalPosition({0, 1.0f, 0});
  auto* light = flash->AddComponent<Light>();
  light->type = LightType::Point;
  light->color = {1.0f, 0.62f, 0.28f, 1.0f};
  light->range = radius * 4.0f;
  light->shadows = LightShadows::None;
  feel->flash = light;
  // Smoke: dark puffs round the heart of the blast, each thinning on its own copy of the material.
  MaterialPtr smoke = Material::Make(std::string(name) + " smoke", {0.16f, 0.15f, 0.14f, 0.0f}, TextureKind::Noise, 3.0f);
  // The smoke colour has zero alpha, so with transparent blending the puffs stay unseen until
  // their alpha is raised.
  smoke->blend = BlendMode::Transparent;
  smoke->unlit = true;
  const Vector3 puffs[] = {{0, 0.6f, 0}, {0.7f, 0.4f, 0.3f}, {-0.6f, 0.5f, -0.4f}, {0.2f, 0.9f, -0.7f}, {-0.3f, 1.1f, 0.6f}};
  int i = 0;
  for (const Vector3& at : puffs) {
    // The remainder cycles through three sizes so neighbouring puffs differ: the factors run 0.45,
    // 0.53, 0.61, 0.45, 0.53, which at a radius of 3 gives 1.35, 1.59, 1.83, 1.35 and 1.59.
    const float size = radius * (0.45f + 0.08f * static_cast<float>(i++ % 3));
    // The offsets are laid out for a 3 m blast and stretched for others; at 3.5 m the top puff's
    // height of 1.1 becomes about 1.28.
    GameObject* puff = Part(e, "Smoke", &t->transform, PrimitiveType::Sphere, at * (radius / 3.0f),
                            {size, size * 0.85f, size}, smoke);
    puff->GetComponent<MeshRenderer>()->shadowCasting = ShadowCastingMode::Off;
    feel->smoke.emplace_back(puff->GetComponent<MeshRenderer>());
  }
  GameObject* range = e.CreateGameObject("Range", &t->transform);
  // The tag and the component type are what set the two blasts' volumes apart: the grenade's is
  // tagged "GrenadeRange", the launcher's stays "Untagged".
  range->SetTag(tag);
  range->SetLayer(Layers::IgnoreRaycast);  // shots pass through a blast
  auto* zone = range->AddComponent<SphereCollider>();
  zone->SetIsTrigger(true);
  zone->SetRadius(radius);
  range->AddComponent<Range>();
  return t;
}

MaterialPtr Matte(const std::string& name, Color c) { return Material::Make(name, c); }

// A drawn part of the player's hands: weapon camera only, no shadow.
GameObject* HandPart(Engine& e, const char* name, Transform* parent, PrimitiveType type, Vector3 pos, Vector3 scale,
                     const MaterialPtr& m, Vector3 euler = {}) {
  GameObject* go = Part(e, name, parent, type, pos, scale, m, euler);
  go->SetLayer(Layers::Weapon);
  go->GetComponent<MeshRenderer>()->shadowCasting = ShadowCastingMode::Off;
  return go;
}

// The trigger "attack" leads into the stab from any state, and the stab returns to idle by itself
// when its clip has run out. The curves address the child by the name "Blade", so the object built
// under the knife model must keep that name.
std::shared_ptr<const AnimatorController> KnifeController() {
  auto idle = std::make_shared<AnimationClip>("knife idle", 1.0f, true);
  idle->PositionKey("Blade", 0.0f, Vector3{}).PositionKey("Blade", 1.0f, Vector3{});
  // A thrust: back, forward past the aim, and home; the hit moment at full reach.
  auto stab = std::make_shared<AnimationClip>("knife stab", 0.6f, false);
  stab->PositionKey("Blade", 0.0f, Vector3{})
      .PositionKey("Blade", 0.12f, Vector3{0.02f, -0.02f, -0.08f})
      .PositionKey("Blade", 0.25f, Vector3{-0.08f, 0.04f, 0.22f})
      .PositionKey("Blade", 0.6f, Vector3{});
  stab->RotationKey("Blade", 0.0f, Quaternion::identity())
      .RotationKey("Blade", 0.25f, Quaternion::Euler(-20.0f, -25.0f, 0.0f))
      .RotationKey("Blade", 0.6f, Quaternion::identity());
  // Tied to the key at 0.25 s above: if the thrust is retimed, this has to move with it, or the
  // hit lands before or after the blade arrives.
  stab->AddEvent(0.25f, "knifeAction");
  auto c = std::make_shared<AnimatorController>("knife");
  c->AddState("Idle", idle);
  c->AddState("Stab", stab);
  c->AddAnyStateTransition("Stab", TransitionSpec::OnTrigger("attack"));
  c->AddTransition("Stab", "Idle", TransitionSpec::AtExit(1.0f));
  return c;
}

// "act" winds the hand up and "launch" throws, either from the wind-up or straight from idle.
// Ready has no other way out, so a wound-up hand stays back until "launch" comes.
std::shared_ptr<const AnimatorController> GrenadeController() {
  auto idle = std::make_shared<AnimationClip>("grenade idle", 2.0f, true);
  idle->PositionKey("Hand", 0.0f, Vector3{}).PositionKey("Hand", 1.0f, Vector3{0, 0.005f, 0}).PositionKey("Hand", 2.0f, Vector3{});
  // Wound up behind the shoulder while the throw control is held.
  auto ready = std::make_shared<AnimationClip>("grenade ready", 0.3f, false);
  ready->PositionKey("Hand", 0.0f, Vector3{}).PositionKey("Hand", 0.3f, Vector3{0.05f, 0.08f, -0.12f});
  auto toss = std::make_shared<AnimationClip>("grenade throw", 0.55f, false);
  // The first key repeats the last key of the wind-up, so the throw carries on from that pose
  // without a jump. Change the two together.
  toss->PositionKey("Hand", 0.0f, Vector3{0.05f, 0.08f, -0.12f})
      .PositionKey("Hand", 0.15f, Vector3{-0.05f, 0.1f, 0.25f})
      .PositionKey("Hand", 0.55f, Vector3{});
  // The order matters: the sound at 0.1 s, the release at 0.15 s when the hand is furthest
  // forward, and the closing check at 0.5 s. All three must lie within the 0.55 s clip, since the
  // state is left at its end.
  toss->AddEvent(0.1f, "audios");
  toss->AddEvent(0.15f, "Insta");
  toss->AddEvent(0.5f, "verify");
  auto c = std::make_shared<AnimatorController>("grenade hand");
  c->AddState("Idle", idle);
  c->AddState("Ready", ready);
  c->AddState("Throw", toss);
  c->AddTransition("Idle", "Ready", TransitionSpec::OnTrigger("act"));
  c->AddTransition("Idle", "Throw", TransitionSpec::OnTrigger("launch"));
  c->AddTransition("Ready", "Throw", TransitionSpec::OnTrigger("launch"));
  c->AddTransition("Throw", "Idle", TransitionSpec::AtExit(1.0f));
  return c;
}

}  // namespace

LauncherDesign DefaultLauncher() {
  LauncherDesign d;
  GunDesign& g = d.gun;
  g.name = "M79";
  g.type = Shooter::Explosive;
  // A single-shot weapon. Put through UpgradedDesign, the 1 and 16 become 2 and 24 by integer
  // arithmetic, and the damage becomes 520.
  g.balas = 1;
  g.reserva = 16;
  // The blast's damage on every zombie it reaches; big zombies take a third.
  g.damage = 260.0f;
  g.fireRate = 0.6f;
  g.dispersionDeCadera = 0.0f;
  g.reloadLength = 1.7f;
  // The moment in the reload clip when the "Reload" event fires; it must stay below reloadLength,
  // here 1.4 s of 1.7 s.
  g.reloadAt = 1.4f;
  // The depth of 0.55 is above the 0.35 limit in GunParts, so the left hand is placed under the
  // barrel. AimPose also uses it to keep the aimed gun at least 0.275 plus the eye relief away.
  g.size = {0.08f, 0.12f, 0.55f};
  g.metal = {0.2f, 0.24f, 0.16f, 1.0f};
  g.grip = {0.35f, 0.22f, 0.12f, 1.0f};
  g.recoilX = -6.0f;
  g.kickBackZ = 0.08f;
  d.radius = 3.0f;
  return d;
}

GameObject* MakeLauncherRound(Engine& e, float radius) {
  GameObject* blast = ExplosionTemplate<DamageRange>(e, "LauncherBlast", radius, "Untagged", BlastSound("launcher blast", 31));
  GameObject* t = e.CreateTemplate("LauncherRound");
  auto* body = t->AddComponent<Rigidbody>();
  body->useGravity = true;
  body->mass = 0.2f;
  auto* touch = t->AddComponent<SphereCollider>();
  // A trigger reports contact without bouncing off, unlike the grenade's solid collider.
  touch->SetIsTrigger(true);
  touch->SetRadius(0.06f);
  t->SetLayer(Layers::IgnoreRaycast);  // its own sweep and the player's shots do not meet it
  t->AddComponent<Bala>()->explosion = blast;
  MaterialPtr shell = Matte("round", {0.55f, 0.5f, 0.2f, 1.0f});
  GameObject* mesh = Part(e, "Mesh", &t->transform, PrimitiveType::Capsule, {0, 0, 0}, {0.05f, 0.05f, 0.09f}, shell,
                          {90.0f, 0.0f, 0.0f});
  mesh->GetComponent<MeshRenderer>()->shadowCasting = ShadowCastingMode::Off;
  return t;
}

// MakeGun knows nothing of projectiles, so the round and its speed are set afterwards, while the
// gun is still inactive.
Shooter* MakeLauncher(Engine& e, Transform* parent, const LauncherDesign& design) {
  Shooter* s = MakeGun(e, parent, design.gun);
  s->bulletTemplate = MakeLauncherRound(e, design.radius);
  s->bulletSpeed = 40.0f;
  return s;
}

// Only the fuse and radius of the design are used here. The damage does not travel with the
// template; BuildKnifeAndGrenades gives it to the player's GrenadeScript.
GameObject* MakeGrenadeTemplate(Engine& e, const GrenadeDesign& design) {
  GameObject* blast = ExplosionTemplate<GrenadeRange>(e, "GrenadeBlast", design.radius, "GrenadeRange",
                                                      BlastSound("grenade blast", 17));
  GameObject* t = e.CreateTemplate("Grenade");
  t->SetLayer(Layers::IgnoreRaycast);
  auto* body = t->AddComponent<Rigidbody>();
  body->mass = 0.4f;
  body->drag = 0.2f;
  auto* shape = t->AddComponent<SphereCollider>();
  shape->SetRadius(0.07f);
  auto* fuse = t->AddComponent<Explosive>();
  fuse->TimeToActivate = design.fuse;
  fuse->explosion = blast;
  // HandPart puts its part on the weapon layer, but a thrown grenade belongs to the world, so the
  // mesh is moved back to the default layer.
  HandPart(e, "Mesh", &t->transform, PrimitiveType::Sphere, {0, 0, 0}, {0.12f, 0.14f, 0.12f},
           Matte("grenade", {0.22f, 0.28f, 0.14f, 1.0f}))
      ->SetLayer(Layers::Default);
  return t;
}

// The rig must be complete before this call: both cameras set, and the body already carrying its
// knife and GrenadeScript, because all of them are used without a check.
void BuildKnifeAndGrenades(Engine& e, PlayerRig& rig, const GrenadeDesign& design) {
  // Models hang under the weapon camera, while the points where the hit and the throw start hang
  // under the player's main camera, so they follow the view in the world.
  Transform* hands = &rig.weaponCamera->gameObject->transform;
  Transform* eye = rig.camera->transform;
  knife* k = rig.body->GetComponent<knife>();
  GrenadeScript* gs = rig.body->GetComponent<GrenadeScript>();

  // The knife: a blade and a handle held low on the right.
  GameObject* knifeModel = e.CreateGameObject("KnifeModel", hands);
  knifeModel->SetLayer(Layers::Weapon);
  knifeModel->transform.SetLocalPosition({0.16f, -0.15f, 0.3f});
  // An empty joint between the model and its drawn parts. The clips key its position around zero;
  // keyed on the model itself, they would overwrite the resting offset set above.
  GameObject* blade = e.CreateGameObject("Blade", &knifeModel->transform);
  blade->SetLayer(Layers::Weapon);
  MaterialPtr steel = Matte("knife steel", {0.75f, 0.77f, 0.8f, 1.0f});
  steel->smoothness = 0.85f;
  HandPart(e, "Edge", &blade->transform, PrimitiveType::Box, {0, 0, 0.1f}, {0.012f, 0.035f, 0.18f}, steel);
  HandPart(e, "Handle", &blade->transform, PrimitiveType::Box, {0, -0.005f, -0.03f}, {0.025f, 0.035f, 0.09f},
           Matte("knife handle", {0.12f, 0.1f, 0.08f, 1.0f}));
  auto* knifeAnim = knifeModel->AddComponent<Animator>(KnifeController());
  knifeModel->AddComponent<knifeEvent>()->knfie = k;

  GameObject* hit = e.CreateTemplate("KnifeHit");
  hit->SetTag("knife");
  hit->SetLayer(Layers::IgnoreRaycast);
  auto* hitBody = hit->AddComponent<Rigidbody>();
  hitBody->useGravity = false;
  auto* hitBox = hit->AddComponent<BoxCollider>();
  hitBox->SetIsTrigger(true);
  // Centred on KnifePoint, 0.75 ahead of the eye, a depth of 1.1 covers from 0.2 to 1.3 in front
  // of the player.
  hitBox->SetSize({0.7f, 1.0f, 1.1f});
  hit->AddComponent<balaCuchillo>();
  GameObject* point = e.CreateGameObject("KnifePoint", eye);
  point->transform.SetLocalPosition({0.0f, -0.25f, 0.75f});

  k->player = rig.player;
  k->cuchillo = knifeModel;
  k->anim = knifeAnim;
  k->wp = rig.weapons;
  k->bala = hit;
  k->punto = point;

  // The grenade hand: a grenade held low on the left.
  GameObject* hand = e.CreateGameObject("GrenadeHand", hands);
  hand->SetLayer(Layers::Weapon);
  hand->transform.SetLocalPosition({-0.14f, -0.16f, 0.32f});
  hand->SetActive(false);
  GameObject* held = e.CreateGameObject("Hand", &hand->transform);
  held->SetLayer(Layers::Weapon);
  HandPart(e, "Grenade", &held->transform, PrimitiveType::Sphere, {0, 0, 0}, {0.07f, 0.085f, 0.07f},
           Matte("held grenade", {0.22f, 0.28f, 0.14f, 1.0f}));
  HandPart(e, "Lever", &held->transform, PrimitiveType::Box, {0.012f, 0.045f, 0}, {0.012f, 0.03f, 0.02f},
           Matte("grenade lever", {0.5f, 0.5f, 0.45f, 1.0f}));
  auto* handAnim = hand->AddComponent<Animator>(GrenadeController());
  auto* thrower = hand->AddComponent<GrenadeInsta>();
  GameObject* throwPoint = e.CreateGameObject("ThrowPoint", eye);
  throwPoint->transform.SetLocalPosition({0.0f, 0.0f, 0.6f});
  throwPoint->transform.SetLocalEulerAngles({-12.0f, 0.0f, 0.0f});  // a slight lob
  thrower->gs = gs;
  // Two fields share the name Grenade: this one holds the template of the thrown body, while the
  // one on GrenadeScript below holds the hand model.
  thrower->Grenade = MakeGrenadeTemplate(e, design);
  thrower->tr = throwPoint;
  thrower->audio = SoundSynth::Kept("grenade throw", [&] {
    return SoundSynth::Noise(0.35f, 23, 0.6f).HighPass(900.0f).Envelope({0.05f, 0.1f, 0.3f, 0.15f});
  });
  thrower->asc = hand->AddComponent<AudioSource>();

  gs->wp = rig.weapons;
  gs->Grenade = hand;
  gs->anim = handAnim;
  gs->damage = design.damage;
  gs->quantity = design.quantity;
  // Set last because the hand does not exist yet when the knife's other references are filled in.
  k->grenade = hand;
}

}  // namespace scenes

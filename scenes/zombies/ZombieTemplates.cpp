/*
 * Builds the zombies, their blood and bullet marks, and the drops they leave, out of primitive
 * shapes, keyframes and synthesized sounds, with no asset files loaded here. Clips address bones
 * by path, so the bone offsets, the path strings and the object names given in BuildZombie have to
 * change together. MakeZombieAssets comes first, since its controller, sounds and blood template
 * are handed to each BuildZombie call. The drop templates must also exist before
 * MakeZombieTemplates, which copies them out of the links into all four kinds. Most results are
 * templates to be copied; the low zombie is a live object in the scene.
 */
#include "scenes/zombies/ZombieTemplates.h"

#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Layers.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "player/Player.h"
#include "weapons/Aimbot.h"
#include "zombies/Enemy.h"
#include "zombies/BloodSplat.h"
#include "zombies/EnemyCollider.h"
#include "zombies/Events.h"
#include "zombies/GetDamage.h"
#include "zombies/InstaKill.h"
#include "zombies/MaxAmmo.h"
#include "zombies/NuclearBomb.h"
#include "zombies/Spawneador.h"
#include "zombies/destraoyer.h"

using namespace platform;

namespace scenes {

namespace {

// Bone layout of the model, metres at scale 1 (feet at the root's origin).
constexpr Vector3 kHips{0.0f, 0.95f, 0.0f};
// Offsets are local to the parent bone, so heights add up: hips 0.95, torso pivot 1.05, head pivot
// 1.60, and the skull's centre 0.1 above that at 1.70 m.
constexpr Vector3 kTorso{0.0f, 0.1f, 0.0f};
constexpr Vector3 kHead{0.0f, 0.55f, 0.0f};
constexpr Vector3 kArmL{-0.27f, 0.48f, 0.0f};
constexpr Vector3 kArmR{0.27f, 0.48f, 0.0f};
// The hip joint sits at 0.95 - 0.05 = 0.90 m, and the leg box is 0.9 long, so the soles end
// exactly at height 0. Change one of these and the zombie floats or sinks.
constexpr Vector3 kLegL{-0.11f, -0.05f, 0.0f};
constexpr Vector3 kLegR{0.11f, -0.05f, 0.0f};
// Top of the body's hit zone above the hips: the shoulders, just under the head's sphere.
constexpr float kBodyTop = 0.58f;

// Paths start below the object that holds the Animator, which is "Model", so neither the root nor
// "Model" appears in them. They must match the names and nesting of the bones in BuildZombie.
constexpr const char* kPathHips = "Hips";
constexpr const char* kPathTorso = "Hips/Torso";
constexpr const char* kPathHead = "Hips/Torso/Head";
constexpr const char* kPathArmL = "Hips/Torso/ArmL";
constexpr const char* kPathArmR = "Hips/Torso/ArmR";
constexpr const char* kPathLegL = "Hips/LegL";
constexpr const char* kPathLegR = "Hips/LegR";

// Turns about the x axis. A positive angle leans an upright torso forward (+z); a negative one
// lifts a hanging arm forward, so -80 is nearly level and -150 is above the head.
Quaternion Pitch(float degrees) { return Quaternion::Euler(degrees, 0.0f, 0.0f); }
Quaternion PitchRoll(float pitch, float roll) { return Quaternion::Euler(pitch, 0.0f, roll); }

// Takes n from 0 to 4, unchecked, as an index into the tables, and names the clip one higher: n =
// 0 gives "Walk1".
AnimationClipPtr WalkClip(int n) {
  // Five shambles: length, leg swing, arm sway and lean differ so a crowd does not march in step.
  static constexpr float kLength[5] = {1.1f, 1.2f, 1.0f, 1.3f, 0.9f};
  static constexpr float kLeg[5] = {25.0f, 20.0f, 30.0f, 15.0f, 28.0f};
  static constexpr float kArm[5] = {-80.0f, -70.0f, -85.0f, -20.0f, -75.0f};
  // The fourth walk is the odd one: its arms hang at -20 degrees while the body stoops by 22.
  static constexpr float kLean[5] = {10.0f, 16.0f, 6.0f, 22.0f, 12.0f};
  const float len = kLength[n];
  auto clip = std::make_shared<AnimationClip>("Walk" + std::to_string(n + 1), len, true);
  for (int k = 0; k <= 4; ++k) {
    // Five keys split the cycle into quarters. With n = 0 they fall at 0, 0.275, 0.55, 0.825 and
    // 1.1 s.
    const float t = len * static_cast<float>(k) / 4.0f;
    // Gives 0, 1, 0, -1, 0 over the five keys. The last pose equals the first, so the loop closes
    // without a jump.
    const float phase = std::sin(static_cast<float>(k) * Mathf::PI / 2.0f);
    clip->RotationKey(kPathLegL, t, Pitch(kLeg[n] * phase));
    clip->RotationKey(kPathLegR, t, Pitch(-kLeg[n] * phase));
    // The arms sway in opposite directions around their raised angle: at the second key of the
    // first walk the left is at -88 and the right at -72 degrees. The small roll keeps the two
    // apart.
    clip->RotationKey(kPathArmL, t, PitchRoll(kArm[n] - 8.0f * phase, -4.0f));
    clip->RotationKey(kPathArmR, t, PitchRoll(kArm[n] + 8.0f * phase, 4.0f));
    clip->RotationKey(kPathTorso, t, PitchRoll(kLean[n], 5.0f * phase));
    // Position keys replace the bone's local position, so the rest offset is added in. The
    // absolute value lifts the hips 3 cm at both strides, twice per cycle.
    clip->PositionKey(kPathHips, t, kHips + Vector3{0.0f, 0.03f * std::fabs(phase), 0.0f});
  }
  // Entering a walk ends whatever attack led here, even one whose hit frame never came.
  clip->AddEvent(0.0f, "StartWalk");
  return clip;
}

// Takes n from 0 to 3. The clip is called "ataque1" to "ataque4", like the trigger that starts it,
// while the controller's state is called "Attack1" to "Attack4".
AnimationClipPtr AttackClip(int n) {
  static constexpr float kLength[4] = {1.3f, 1.4f, 1.2f, 1.5f};
  static constexpr float kRaise[4] = {-150.0f, -130.0f, -160.0f, -120.0f};
  static constexpr float kStrike[4] = {-40.0f, -55.0f, -30.0f, -60.0f};
  const float len = kLength[n];
  // The blow lands at 45% of the clip: 0.585 s for the first attack, whose arms are highest at
  // 0.39 s. The arm keys, the torso's lunge and the "Attack" event share this moment, so damage
  // and picture stay together.
  const float hit = 0.45f * len;
  auto clip = std::make_shared<AnimationClip>("ataque" + std::to_string(n + 1), len, false);
  // The third attack swings the left arm alone; the right one only dips from -80 to -70 degrees.
  const bool leftOnly = n == 2;
  clip->RotationKey(kPathArmL, 0.0f, Pitch(-80.0f));
  clip->RotationKey(kPathArmL, 0.3f * len, Pitch(kRaise[n]));
  clip->RotationKey(kPathArmL, hit, Pitch(kStrike[n]));
  // Both arms begin and end at -80 degrees, close to the pose of most walks, which keeps the
  // blends into and out of a swing small.
  clip->RotationKey(kPathArmL, len, Pitch(-80.0f));
  clip->RotationKey(kPathArmR, 0.0f, Pitch(-80.0f));
  clip->RotationKey(kPathArmR, 0.3f * len, Pitch(leftOnly ? -80.0f : kRaise[n]));
  clip->RotationKey(kPathArmR, hit, Pitch(leftOnly ? -70.0f : kStrike[n]));
  clip->RotationKey(kPathArmR, len, Pitch(-80.0f));
  clip->RotationKey(kPathTorso, 0.0f, Pitch(10.0f));
  clip->RotationKey(kPathTorso, 0.3f * len, Pitch(-8.0f));
  clip->RotationKey(kPathTorso, hit, Pitch(28.0f));
  clip->RotationKey(kPathTorso, len, Pitch(10.0f));
  clip->AddEvent(0.0f, "Stop");
  clip->AddEvent(0.1f * len, "AttackSoundVoid");
  clip->AddEvent(hit, "Attack");
  // Comes before the clip's end on purpose: the transitions out of an attack start at the end, and
  // the speed has to be restored by then.
  clip->AddEvent(0.9f * len, "ResetSpeed");
  return clip;
}

// The hips sink from 0.95 to 0.60 m within 0.4 s while the body tips backwards. There are no keys
// after that moment, although the clip runs on to 1.2 s.
AnimationClipPtr DeathClip() {
  auto clip = std::make_shared<AnimationClip>("death", 1.2f, false);
  clip->PositionKey(kPathHips, 0.0f, kHips);
  clip->PositionKey(kPathHips, 0.4f, kHips - Vector3{0.0f, 0.35f, 0.0f});
  clip->RotationKey(kPathTorso, 0.0f, Pitch(10.0f));
  clip->RotationKey(kPathTorso, 0.4f, Pitch(-35.0f));
  clip->RotationKey(kPathLegL, 0.4f, Pitch(-50.0f));
  clip->RotationKey(kPathLegR, 0.4f, Pitch(-40.0f));
  clip->RotationKey(kPathHead, 0.4f, Pitch(-25.0f));
  // Event names are the hooks of the Events component that BuildZombie puts beside the Animator,
  // so renaming a hook means changing the string here as well.
  clip->AddEvent(0.0f, "FirstDeadEvent");
  // From here physics carries the fall.
  clip->AddEvent(0.4f, "DeadEvent");
  return clip;
}

MaterialPtr Paint(const char* name, Color c) { return Material::Make(name, c); }

// The offset is local, so the root's scale multiplies it too and one bone layout serves all four
// kinds.
GameObject* Part(Engine& engine, GameObject* parent, const char* name, Vector3 local) {
  GameObject* go = engine.CreateGameObject(name, &parent->transform);
  go->transform.SetLocalPosition(local);
  return go;
}

// A visible shape below a bone, so the bone's own scale stays 1 for its children.
void Shape(Engine& engine, GameObject* bone, PrimitiveType type, Vector3 centre, Vector3 size, MaterialPtr material) {
  GameObject* mesh = Part(engine, bone, "Mesh", centre);
  mesh->transform.SetLocalScale(size);
  auto* r = mesh->AddComponent<MeshRenderer>();
  r->SetPrimitive(type);
  r->material = std::move(material);
}

// Adds the tag, box and body that the ragdoll needs. Centre and size are in the bone's own space,
// and the callers give the same numbers to Shape, so what is seen and what collides agree.
Rigidbody* Limb(GameObject* bone, Vector3 centre, Vector3 size, float mass) {
  bone->SetTag("Ragdoll");
  auto* box = bone->AddComponent<BoxCollider>();
  box->SetCenter(centre);
  box->SetSize(size);
  auto* body = bone->AddComponent<Rigidbody>();
  body->mass = mass;
  body->angularDrag = 0.5f;
  return body;
}

// Hangs a limb from its parent limb at the bone's own origin, so the ragdoll falls in one piece.
void Joint(GameObject* bone, Rigidbody* parent, float swing, float twist) {
  auto* j = bone->AddComponent<CharacterJoint>();
  j->connectedBody = parent;
  // The limbs run along their local y axis, so twist is measured around the limb's length and
  // swing is how far it tips away from it.
  j->axis = {0.0f, 1.0f, 0.0f};
  j->swingLimit = swing;
  j->twistLimit = twist;
}

// The scale goes on a child and the root stays at 1. The timer sits on the root, so a copy goes as
// a whole after `life` seconds.
GameObject* Effect(Engine& engine, const char* name, PrimitiveType type, Vector3 size, Color color, float life) {
  GameObject* t = engine.CreateTemplate(name);
  GameObject* mesh = engine.CreateGameObject("Mesh", &t->transform);
  mesh->transform.SetLocalScale(size);
  auto* r = mesh->AddComponent<MeshRenderer>();
  r->SetPrimitive(type);
  r->material = Paint(name, color);
  r->shadowCasting = ShadowCastingMode::Off;
  t->AddComponent<destraoyer>()->time = life;
  return t;
}

// Blood: a short spray of dark red drops out of the wound, a little upward, and a mark where it
// lands. No mesh: nothing hangs in the air. One object each, as they come by the dozen in a fight.
GameObject* Blood(Engine& engine, const char* name, int drops, float life) {
  GameObject* t = engine.CreateTemplate(name);
  t->AddComponent<destraoyer>()->time = life;
  auto* burst = t->AddComponent<ParticleBurst>();
  burst->count = drops;
  // Shorter than the 1.0 s that both callers pass as `life`, so the drops have faded to zero alpha
  // before the object that carries them is removed.
  burst->lifetime = 0.7f;
  burst->minSpeed = 1.0f;
  burst->maxSpeed = 3.2f;
  burst->coneAngle = 60.0f;
  burst->startSize = 0.055f;
  burst->endSize = 0.025f;
  burst->gravity = 9.81f;
  burst->startColor = {0.55f, 0.02f, 0.02f, 1.0f};
  burst->endColor = {0.3f, 0.0f, 0.0f, 0.0f};
  // The mark is a template of its own with its own timer, because it stays for 6 s while the spray
  // is gone after about one.
  GameObject* mark = engine.CreateTemplate((std::string(name) + "Mark").c_str());
  mark->transform.SetLocalScale({0.45f, 0.45f, 0.45f});
  auto* r = mark->AddComponent<MeshRenderer>();
  r->SetPrimitive(PrimitiveType::Quad);
  MaterialPtr m = Paint((std::string(name) + "Mark").c_str(), {0.32f, 0.01f, 0.01f, 0.9f});
  m->blend = BlendMode::Decal;
  m->texture = TextureKind::Radial;
  r->material = m;
  r->shadowCasting = ShadowCastingMode::Off;
  mark->AddComponent<destraoyer>()->time = 6.0f;
  t->AddComponent<BloodSplat>()->decal = mark;
  return t;
}

}  // namespace

const ZombieDesign& LowZombie() {
  // The values are positional and follow the field order of ZombieDesign: name, scale, velocidad,
  // ataque, distanciaAtaque, distanciaMinimaAtaque, anguloVision, timeToDestroy, skin, clothes.
  // Swapping two float fields there would still compile and silently mix up the kinds.
  static const ZombieDesign d{"Zombie_Fixed", 1.0f, 1.7f, 25, 2.4f, 1.6f, 50.0f, 6.0f,
                              {0.42f, 0.55f, 0.38f, 1.0f}, {0.30f, 0.26f, 0.22f, 1.0f}};
  return d;
}

const ZombieDesign& MediumZombie() {
  static const ZombieDesign d{"ZombieMedium", 1.1f, 2.3f, 30, 2.5f, 1.7f, 50.0f, 6.0f,
                              {0.55f, 0.50f, 0.40f, 1.0f}, {0.20f, 0.24f, 0.34f, 1.0f}};
  return d;
}

const ZombieDesign& FastZombie() {
  // More than twice the low zombie's speed, paid for with a smaller body and a weaker hit (20
  // against 25).
  static const ZombieDesign d{"ZombieFast", 0.95f, 3.6f, 20, 2.6f, 1.6f, 55.0f, 6.0f,
                              {0.60f, 0.42f, 0.40f, 1.0f}, {0.35f, 0.12f, 0.12f, 1.0f}};
  return d;
}

const ZombieDesign& GiantZombie() {
  // The only design above the 1.7 scale limit named in ZombieDesign. It is the slowest kind, and
  // its longer attack distances go with its larger body.
  static const ZombieDesign d{"ZombieGiant", 1.8f, 1.4f, 50, 3.6f, 2.6f, 45.0f, 8.0f,
                              {0.36f, 0.45f, 0.34f, 1.0f}, {0.18f, 0.18f, 0.16f, 1.0f}};
  return d;
}

// Adds the states first and then the rules between them. No rule joins one walk to another: a
// different walk is entered when an attack ends.
AnimatorControllerPtr MakeZombieController() {
  auto c = std::make_shared<AnimatorController>("Zombie");
  for (int n = 0; n < 5; ++n) c->AddState("Walk" + std::to_string(n + 1), WalkClip(n));
  for (int n = 0; n < 4; ++n) c->AddState("Attack" + std::to_string(n + 1), AttackClip(n));
  c->AddState("Death", DeathClip());
  c->SetDefaultState("Walk1");
  for (int w = 1; w <= 5; ++w)
    for (int a = 1; a <= 4; ++a) {
      TransitionSpec rule;
      // Triggers keep the clip's name and states have their own: "ataque2" leads to "Attack2". For
      // the walks, trigger and state share one name.
      rule.trigger = "ataque" + std::to_string(a);
      rule.duration = 0.12f;
      c->AddTransition("Walk" + std::to_string(w), "Attack" + std::to_string(a), rule);
    }
  for (int from = 1; from <= 4; ++from) {
    const std::string state = "Attack" + std::to_string(from);
    // A swing always plays out: the next attack or the walk waits for the end of this one.
    for (int a = 1; a <= 4; ++a) {
      TransitionSpec rule;
      rule.trigger = "ataque" + std::to_string(a);
      rule.exitTime = 1.0f;
      c->AddTransition(state, "Attack" + std::to_string(a), rule);
    }
    for (int w = 1; w <= 5; ++w) {
      TransitionSpec rule;
      rule.trigger = "Walk" + std::to_string(w);
      rule.exitTime = 1.0f;
      rule.duration = 0.2f;
      c->AddTransition(state, "Walk" + std::to_string(w), rule);
    }
    // This rule has no trigger, so a finished swing returns to "Walk1" even if nobody asked for a
    // walk. Without it the zombie could stay in the last frame of an attack.
    TransitionSpec fallback;
    fallback.exitTime = 1.0f;
    fallback.duration = 0.2f;
    c->AddTransition(state, "Walk1", fallback);
  }
  TransitionSpec dead;
  dead.trigger = "isDead";
  // Death can cut in from any state, even mid-swing, but must not restart itself: a second
  // "isDead" would play the clip again and fire both death events twice. No rule leads out of
  // "Death".
  dead.canTransitionToSelf = false;
  dead.duration = 0.1f;
  c->AddAnyStateTransition("Death", dead);
  return c;
}

// The sounds are recipes rather than files: a falling sweep gives the voice, and a low-pass filter
// takes the edge off its harmonics.
ZombieAssets MakeZombieAssets(Engine& engine) {
  ZombieAssets a;
  a.controller = MakeZombieController();
  a.walk = SoundSynth::Kept("zombie_walk", [&] {
    return SoundSynth::Sweep(140.0f, 95.0f, 1.6f, SoundSynth::Wave::Saw, 0.5f)
        .LowPass(700.0f)
        .Tremolo(5.0f, 0.4f)
        .Envelope({0.2f, 0.3f, 0.7f, 0.4f})
        .Normalize(0.5f);
  });
  a.run = SoundSynth::Kept("zombie_run", [&] {
    return SoundSynth::Sweep(190.0f, 120.0f, 0.9f, SoundSynth::Wave::Saw, 0.5f)
        .LowPass(900.0f)
        .Envelope({0.05f, 0.2f, 0.6f, 0.3f})
        .Normalize(0.5f);
  });
  a.death = SoundSynth::Kept("zombie_death", [&] {
    return SoundSynth::Sweep(220.0f, 55.0f, 1.3f, SoundSynth::Wave::Saw)
        .Saturate(2.0f)
        .LowPass(1200.0f)
        .Envelope({0.02f, 0.3f, 0.5f, 0.6f})
        .Normalize(0.8f);
  });
  for (int i = 0; i < 3; ++i) {
    // Gives three growls starting at 160, 205 and 250 Hz, which fall to 60% of that: 96, 123 and
    // 150 Hz.
    const float f = 160.0f + 45.0f * static_cast<float>(i);
    a.attackSounds.push_back(SoundSynth::Kept("zombie_attack" + std::to_string(i + 1), [&] {
      return SoundSynth::Sweep(f, f * 0.6f, 0.5f, SoundSynth::Wave::Square, 0.6f)
          .Mix(SoundSynth::Noise(0.4f, 31 + static_cast<std::uint64_t>(i), 0.4f).LowPass(1500.0f))
          .Saturate(3.0f)
          .Envelope({0.01f, 0.1f, 0.6f, 0.2f})
          .Normalize(0.8f);
    }));
  }
  a.blood = Blood(engine, "Blood", 22, 1.0f);
  return a;
}

// Creates the Enemy before the model, because the hit zones and Events need its pointer. The
// Enemy's own references to the animator and the zones can only be filled in at the end.
Enemy* BuildZombie(Engine& engine, const ZombieDesign& design, const ZombieAssets& assets, bool asTemplate,
                   Vector3 position) {
  GameObject* root = asTemplate ? engine.CreateTemplate(design.name) : engine.CreateGameObject(design.name);
  root->SetTag("TargetFollow");
  // The solid capsule only keeps the player out of the body; rays pass it for the hit zones.
  root->SetLayer(Layers::IgnoreRaycast);
  root->transform.SetPosition(position);
  // Scale is set here alone; the bones stay at 1. For the giant the skull's centre rises from 1.70
  // to 1.70 x 1.8 = 3.06 m, and the colliders grow with it.
  root->transform.SetLocalScale({design.scale, design.scale, design.scale});

  auto* source = root->AddComponent<AudioSource>();
  source->loop = true;
  source->spatialBlend = 1.0f;
  source->minDistance = 2.0f;
  source->maxDistance = 40.0f;
  source->volume = 0.7f;
  auto* agent = root->AddComponent<NavMeshAgent>();
  agent->speed = design.velocidad;
  // Lower than both attack distances of all four designs (the smallest is 1.6), so a zombie that
  // has walked up to its target stands within reach.
  agent->stoppingDistance = 1.1f;
  agent->angularSpeed = 540.0f;
  auto* blocker = root->AddComponent<CapsuleCollider>();
  blocker->SetRadius(0.3f);
  blocker->SetHeight(1.8f);
  // Half the height, so the capsule stands on the ground and covers 0 to 1.8 m before scaling.
  blocker->SetCenter({0.0f, 0.9f, 0.0f});

  auto* enemy = root->AddComponent<Enemy>();
  enemy->velocidad = design.velocidad;
  enemy->ataque = design.ataque;
  enemy->distanciaAtaque = design.distanciaAtaque;
  enemy->distanciaMinimaAtaque = design.distanciaMinimaAtaque;
  enemy->anguloVision = design.anguloVision;
  enemy->timeToDestroy = design.timeToDestroy;
  enemy->IA = agent;
  enemy->walk = assets.walk;
  enemy->run = assets.run;
  enemy->death = assets.death;
  enemy->blood = assets.blood;

  const MaterialPtr skin = Paint("zombie_skin", design.skin);
  const MaterialPtr clothes = Paint("zombie_clothes", design.clothes);

  GameObject* model = Part(engine, root, "Model", {});
  auto* animator = model->AddComponent<Animator>(assets.controller);
  GameObject* hips = Part(engine, model, "Hips", kHips);
  // The pelvis is the root of the ragdoll: it has no joint, and the other limbs hang from it
  // directly or through the chest. It must exist before the torso's joint can connect to it.
  Rigidbody* pelvis = Limb(hips, {0.0f, 0.0f, 0.0f}, {0.36f, 0.22f, 0.22f}, 10.0f);
  Shape(engine, hips, PrimitiveType::Box, {}, {0.36f, 0.22f, 0.22f}, clothes);
  GameObject* torso = Part(engine, hips, "Torso", kTorso);
  Rigidbody* chest = Limb(torso, {0.0f, 0.25f, 0.0f}, {0.42f, 0.5f, 0.24f}, 15.0f);
  Joint(torso, pelvis, 30.0f, 20.0f);
  Shape(engine, torso, PrimitiveType::Box, {0.0f, 0.25f, 0.0f}, {0.42f, 0.5f, 0.24f}, clothes);
  GameObject* head = Part(engine, torso, "Head", kHead);
  head->SetTag("Ragdoll");
  // The head is set up by hand because Limb only makes boxes. It therefore needs its own tag, mass
  // and body.
  auto* skull = head->AddComponent<SphereCollider>();
  skull->SetCenter({0.0f, 0.1f, 0.0f});
  skull->SetRadius(0.13f);
  head->AddComponent<Rigidbody>()->mass = 4.0f;
  Joint(head, chest, 35.0f, 30.0f);
  Shape(engine, head, PrimitiveType::Sphere, {0.0f, 0.1f, 0.0f}, {0.26f, 0.28f, 0.26f}, skin);
  // These names are the last parts of kPathArmL and kPathArmR; a different spelling would leave
  // the arms without animation. Arms hang from the torso and follow its lean.
  for (auto [name, at] : {std::pair{"ArmL", kArmL}, std::pair{"ArmR", kArmR}}) {
    GameObject* arm = Part(engine, torso, name, at);
    Limb(arm, {0.0f, -0.28f, 0.0f}, {0.11f, 0.6f, 0.11f}, 3.0f);
    Joint(arm, chest, 80.0f, 40.0f);
    Shape(engine, arm, PrimitiveType::Box, {0.0f, -0.28f, 0.0f}, {0.11f, 0.6f, 0.11f}, skin);
  }
  // Legs hang from the hips and not the torso, so the lean of a walk or the lunge of an attack
  // does not lift the feet.
  for (auto [name, at] : {std::pair{"LegL", kLegL}, std::pair{"LegR", kLegR}}) {
    GameObject* leg = Part(engine, hips, name, at);
    Limb(leg, {0.0f, -0.45f, 0.0f}, {0.14f, 0.9f, 0.14f}, 5.0f);
    Joint(leg, pelvis, 60.0f, 20.0f);
    Shape(engine, leg, PrimitiveType::Box, {0.0f, -0.45f, 0.0f}, {0.14f, 0.9f, 0.14f}, clothes);
  }

  // Hit zones ride on the bones (the placement rule of EnemyCollider).
  GameObject* hitHead = Part(engine, head, "HitHead", {});
  hitHead->SetTag("Enemy");
  auto* headZone = hitHead->AddComponent<SphereCollider>();
  headZone->SetIsTrigger(true);
  headZone->SetCenter({0.0f, 0.1f, 0.0f});
  // A little larger than the 0.13 skull, so near misses count. Its lower edge is at 1.70 - 0.16 =
  // 1.54 m, just above the body zone's top at 1.53, so the two do not overlap in the upright pose.
  headZone->SetRadius(0.16f);
  auto* headDamage = hitHead->AddComponent<GetDamage>();
  headDamage->en = enemy;
  headDamage->blood = assets.blood;
  auto* headPlace = hitHead->AddComponent<EnemyCollider>();
  headPlace->posCabeza = head;
  headPlace->posCuerpo = hips;

  // One box from the feet to the shoulders rides on the hips, which do not turn: the legs are body
  // too, and one zone means one hit per zombie for a ray. It reaches forward for the lean and the
  // swing of the attacks and the legs.
  GameObject* hitBody = Part(engine, hips, "HitBody", {});
  hitBody->SetTag("Enemy");
  auto* bodyZone = hitBody->AddComponent<BoxCollider>();
  bodyZone->SetIsTrigger(true);
  // Local to the hips, the box runs from -0.95 (the feet) to 0.58 (the shoulders): centre (0.58 -
  // 0.95) / 2 = -0.185, height 1.53. In depth it covers -0.20 to 0.30.
  bodyZone->SetCenter({0.0f, (kBodyTop - kHips.y) / 2.0f, 0.05f});
  bodyZone->SetSize({0.5f, kBodyTop + kHips.y, 0.5f});
  auto* bodyDamage = hitBody->AddComponent<GetDamage>();
  bodyDamage->en = enemy;
  bodyDamage->blood = assets.blood;
  auto* bodyPlace = hitBody->AddComponent<EnemyCollider>();
  bodyPlace->posCabeza = head;
  bodyPlace->posCuerpo = hips;

  // Sits on the same object as the Animator, whose clips fire its hooks. It also gets the solid
  // capsule, which has to go at death so that the corpse does not block the player.
  auto* events = model->AddComponent<Events>();
  events->enemy = enemy;
  events->AttackSound = assets.attackSounds;
  events->EnemySource = source;
  events->animator = animator;
  events->EnemyCollider = blocker;

  enemy->ZombieAnimator = animator;
  // The body's GetDamage goes here, not the head's, although both point back to the same Enemy.
  enemy->bodyGet = bodyDamage;
  enemy->head = headZone;
  enemy->body = bodyZone;
  return enemy;
}

ZombieTemplates MakeZombieTemplates(Engine& engine, const ZombieAssets& assets, const ZombieLinks& links,
                                    Vector3 pen) {
  ZombieTemplates t;
  t.low = BuildZombie(engine, LowZombie(), assets, false, pen);
  // Only this zombie gets the links to the player, the spawner and the aim assist. The three
  // templates below keep those fields as BuildZombie left them and receive just the drops.
  t.low->principal = true;
  t.low->objetivo = links.player;
  t.low->player = links.player;
  t.low->pl = links.pl;
  t.low->spawner = links.spawnerObject;
  t.low->s = links.spawner;
  t.low->aimbot = links.aimbot;
  // Both health fields start from the same value, the health of the first round.
  t.low->vida = links.vidaPrivada;
  t.low->vidaPrivada = links.vidaPrivada;
  t.medium = BuildZombie(engine, MediumZombie(), assets, true);
  t.fast = BuildZombie(engine, FastZombie(), assets, true);
  t.giant = BuildZombie(engine, GiantZombie(), assets, true);
  // Slot numbers carry over unchanged, so the order returned by MakePowerUpTemplates decides which
  // drop each slot holds.
  for (Enemy* e : {t.low, t.medium, t.fast, t.giant})
    for (std::size_t i = 0; i < 3; ++i) e->powerUps[i] = links.powerUps[i];
  return t;
}

ImpactTemplates MakeImpactTemplates(Engine& engine) {
  ImpactTemplates t;
  t.hole = Effect(engine, "BulletHole", PrimitiveType::Quad, {0.07f, 0.07f, 0.07f}, {0.05f, 0.05f, 0.05f, 1.0f}, 20.0f);
  t.glassHole = Effect(engine, "GlassHole", PrimitiveType::Quad, {0.1f, 0.1f, 0.1f}, {0.85f, 0.9f, 0.95f, 1.0f}, 20.0f);
  // Holes lie flat on their surface: blended decals with a round falloff, so they neither flicker
  // against the wall nor look square.
  for (GameObject* decal : {t.hole, t.glassHole}) {
    // Effect puts the renderer on the "Mesh" child, so it has to be looked up below the root.
    MeshRenderer* r = decal->GetComponentInChildren<MeshRenderer>(true);
    // Works on a copy, so the change of blend and texture cannot reach anything else that holds
    // the original material.
    auto m = std::make_shared<Material>(*r->material);
    m->blend = BlendMode::Decal;
    m->texture = TextureKind::Radial;
    r->material = m;
  }
  // The same recipe as the knife's blood, with 14 drops in place of 22.
  t.enemyImpact = Blood(engine, "EnemyImpact", 14, 1.0f);
  t.spawnParticle = Effect(engine, "SpawnDust", PrimitiveType::Cylinder, {0.9f, 0.05f, 0.9f}, {0.35f, 0.3f, 0.25f, 1.0f}, 1.5f);
  return t;
}

namespace {

// A pick-up floats one unit above where its zombie fell: a soft glow (the mesh the component
// watches) round a small model that turns and bobs. Everything sits on the layer ray casts skip, so
// shots and sight lines pass through it; only the player's capsule takes it.
struct PickUp {
  GameObject* root;
  GameObject* model;
  AudioSource* source;
};

// Makes the part that the three drops share and returns the pieces; the caller then adds the
// model's shapes and its own component to the root.
PickUp MakePickUp(Engine& engine, const char* name, Color glow) {
  GameObject* t = engine.CreateTemplate(name);
  t->SetLayer(Layers::IgnoreRaycast);
  auto* zone = t->AddComponent<SphereCollider>();
  zone->SetIsTrigger(true);
  // Wider than the glow, whose unit sphere has a radius of 0.5, so the player takes the drop just
  // before touching the light.
  zone->SetRadius(0.7f);
  auto* source = t->AddComponent<AudioSource>();
  auto* orb = t->AddComponent<MeshRenderer>();
  orb->SetPrimitive(PrimitiveType::Sphere);
  auto halo = Material::Make(std::string(name) + "_glow", glow, TextureKind::Radial);
  // Additive light is summed with what lies behind it, which is why the callers pass dark glow
  // colours: a bright one would wash out the model inside.
  halo->blend = BlendMode::Additive;
  halo->unlit = true;
  halo->emission = glow;
  orb->material = halo;
  orb->shadowCasting = ShadowCastingMode::Off;
  orb->receiveShadows = false;
  GameObject* model = engine.CreateGameObject("Model", &t->transform);
  model->SetLayer(Layers::IgnoreRaycast);

  auto idle = std::make_shared<AnimationClip>("PowerUpIdle", 2.4f, true);
  // Quarter turns at 0, 0.6, 1.2, 1.8 and 2.4 s. Rotations blend along the shorter arc, so two
  // keys at 0 and 360 degrees would show no turn at all.
  for (int i = 0; i <= 4; ++i) {
    const float at = 0.6f * static_cast<float>(i);
    idle->RotationKey("Model", at, Quaternion::Euler(0.0f, 90.0f * static_cast<float>(i), 0.0f));
  }
  idle->PositionKey("Model", 0.0f, {0.0f, -0.06f, 0.0f})
      .PositionKey("Model", 1.2f, {0.0f, 0.08f, 0.0f})
      .PositionKey("Model", 2.4f, {0.0f, -0.06f, 0.0f});
  auto* spin = t->AddComponent<Animation>();
  spin->clip = idle;
  spin->clips = {idle};
  spin->playAutomatically = true;
  return {t, model, source};
}

void ModelPart(Engine& engine, GameObject* model, PrimitiveType type, Vector3 at, Vector3 size,
               const MaterialPtr& material, Vector3 euler = {}) {
  GameObject* go = engine.CreateGameObject("Part", &model->transform);
  // The layer is set on each part as well as on the root and the model, since a child does not
  // take it from its parent.
  go->SetLayer(Layers::IgnoreRaycast);
  go->transform.SetLocalPosition(at);
  go->transform.SetLocalScale(size);
  go->transform.SetLocalRotation(Quaternion::Euler(euler.x, euler.y, euler.z));
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetPrimitive(type);
  r->material = material;
}

}  // namespace

std::array<GameObject*, 3> MakePowerUpTemplates(Engine& engine) {
  // Insta-kill: a bone-white skull with dark eyes, in a pale glow.
  PickUp insta = MakePickUp(engine, "InstaKill", {0.24f, 0.22f, 0.15f, 1.0f});
  const MaterialPtr bone = Paint("skull_bone", {0.92f, 0.9f, 0.82f, 1.0f});
  const MaterialPtr hollow = Paint("skull_hollow", {0.05f, 0.04f, 0.04f, 1.0f});
  ModelPart(engine, insta.model, PrimitiveType::Sphere, {0, 0.05f, 0}, {0.34f, 0.3f, 0.32f}, bone);
  ModelPart(engine, insta.model, PrimitiveType::Box, {0, -0.12f, 0.04f}, {0.2f, 0.1f, 0.2f}, bone);
  // The sockets reach z = 0.17, while the skull's surface there is at about 0.144, so the dark
  // shapes show instead of being buried in the bone.
  ModelPart(engine, insta.model, PrimitiveType::Sphere, {-0.075f, 0.04f, 0.14f}, {0.09f, 0.08f, 0.06f}, hollow);
  ModelPart(engine, insta.model, PrimitiveType::Sphere, {0.075f, 0.04f, 0.14f}, {0.09f, 0.08f, 0.06f}, hollow);
  ModelPart(engine, insta.model, PrimitiveType::Box, {0, -0.03f, 0.155f}, {0.03f, 0.05f, 0.02f}, hollow);
  // Three teeth at x = -0.05, 0 and 0.05, standing 1.5 cm out of the jaw's front face at z = 0.14.
  for (int i = -1; i <= 1; ++i)
    ModelPart(engine, insta.model, PrimitiveType::Box, {0.05f * static_cast<float>(i), -0.15f, 0.145f},
              {0.03f, 0.04f, 0.02f}, hollow);
  auto* k = insta.root->AddComponent<InstaKill>();
  k->source = insta.source;
  k->skull = insta.model;
  k->clip = SoundSynth::Kept("instakill_pickup", [&] {
    return SoundSynth::Sweep(180.0f, 90.0f, 0.9f, SoundSynth::Wave::Saw, 0.6f)
        .Mix(SoundSynth::Tone(60.0f, 0.9f, SoundSynth::Wave::Sine, 0.7f))
        .LowPass(1400.0f)
        .Envelope({0.01f, 0.2f, 0.5f, 0.5f})
        .Normalize(0.8f);
  });

  // Max ammo: an olive ammunition box with brass rounds standing on the lid, in a green glow.
  PickUp ammo = MakePickUp(engine, "MaxAmmo", {0.06f, 0.2f, 0.06f, 1.0f});
  const MaterialPtr olive = Paint("ammo_box", {0.28f, 0.34f, 0.16f, 1.0f});
  const MaterialPtr brass = Paint("ammo_brass", {0.85f, 0.65f, 0.2f, 1.0f});
  brass->smoothness = 0.7f;
  const MaterialPtr stencil = Paint("ammo_stencil", {0.9f, 0.85f, 0.3f, 1.0f});
  ModelPart(engine, ammo.model, PrimitiveType::Box, {0, -0.06f, 0}, {0.4f, 0.2f, 0.24f}, olive);
  // The box's front is at z = 0.12 and the plate ends at 0.1245, so the two faces are not in one
  // plane and do not flicker.
  ModelPart(engine, ammo.model, PrimitiveType::Box, {0, -0.06f, 0.122f}, {0.26f, 0.05f, 0.005f}, stencil);
  ModelPart(engine, ammo.model, PrimitiveType::Box, {0, 0.055f, 0}, {0.12f, 0.02f, 0.05f}, olive);
  for (int i = 0; i < 5; ++i)
    ModelPart(engine, ammo.model, PrimitiveType::Cylinder, {-0.14f + 0.07f * static_cast<float>(i), 0.12f, -0.05f},
              {0.035f, 0.07f, 0.035f}, brass);
  auto* a = ammo.root->AddComponent<MaxAmmo>();
  a->source = ammo.source;
  a->ammoBox = ammo.model;
  a->clip = SoundSynth::Kept("maxammo_pickup", [&] {
    return SoundSynth::Noise(0.08f, 11)
        .HighPass(2500.0f)
        .ExpDecay(0.02f)
        .Mix(SoundSynth::Noise(0.08f, 12).HighPass(2000.0f).ExpDecay(0.02f), 0.12f)
        .Mix(SoundSynth::Tone(880.0f, 0.35f, SoundSynth::Wave::Triangle, 0.5f).ExpDecay(0.1f), 0.22f)
        .Normalize(0.8f);
  });

  // Bomb: a dark bomb casing with a yellow nose band and tail fins, in an orange glow.
  PickUp bomb = MakePickUp(engine, "NuclearBomb", {0.26f, 0.12f, 0.02f, 1.0f});
  const MaterialPtr casing = Paint("bomb_casing", {0.16f, 0.17f, 0.16f, 1.0f});
  const MaterialPtr band = Paint("bomb_band", {0.95f, 0.8f, 0.1f, 1.0f});
  // A capsule stands upright by default; the 90 degree roll lays it along x, with the nose at +x
  // and the fins at -x.
  ModelPart(engine, bomb.model, PrimitiveType::Capsule, {0, 0, 0}, {0.2f, 0.2f, 0.2f}, casing, {0, 0, 90});
  // Slightly thicker than the casing (0.21 against 0.20), so the band shows around it.
  ModelPart(engine, bomb.model, PrimitiveType::Cylinder, {0.12f, 0, 0}, {0.21f, 0.02f, 0.21f}, band, {0, 0, 90});
  ModelPart(engine, bomb.model, PrimitiveType::Box, {-0.24f, 0, 0}, {0.1f, 0.24f, 0.015f}, casing);
  // The same fin with its thin side swapped from z to y; together the two boxes form a cross when
  // seen from behind.
  ModelPart(engine, bomb.model, PrimitiveType::Box, {-0.24f, 0, 0}, {0.1f, 0.015f, 0.24f}, casing);
  auto* b = bomb.root->AddComponent<NuclearBomb>();
  b->source = bomb.source;
  b->Bomb = bomb.model;
  b->clip = SoundSynth::Kept("bomb_pickup", [&] {
    return SoundSynth::Noise(1.6f, 21)
        .LowPass(500.0f)
        .ExpDecay(0.35f)
        .Mix(SoundSynth::Sweep(90.0f, 35.0f, 1.4f, SoundSynth::Wave::Sine, 0.9f).ExpDecay(0.4f))
        .Saturate(1.5f)
        .Normalize(0.9f);
  });
  // The order is the slot order, so it has to stay insta-kill, ammunition, bomb.
  return {insta.root, ammo.root, bomb.root};
}

}  // namespace scenes

/*
 * Builds a demonstration yard that exercises fog, shadows, blending modes, particles, spatial
 * sound, post-processing and a full HUD. Build makes one palette that the yard, the figures and
 * the gun draw from, then assembles them in turn. The yard has to come before the player's view,
 * since it returns the spark burst that the gun's muzzle script sets off. Three small behaviours
 * keep the scene moving: figures circle and flashes repeat by the engine's clock, while the viewer
 * follows mouse and keys. The HUD shows fixed sample values. Registering this scene registers the
 * shooting range as well.
 */
#include "scenes/render_showcase/RenderShowcase.h"
#include "scenes/render_showcase/RaycastRange.h"

#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "scenes/common/Primitives.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

using namespace platform;

namespace scenes {

namespace {

// Swings a figure's limbs in a shambling walk and moves it around a circle.
struct ShowcaseWalker : Behaviour {
  // Scales the walker's clock, so it drives both the trip around the circle and the pace of the
  // limbs. At 0.8 the angle grows by 0.2 radians a second, a lap of about 31 seconds.
  float speed = 1.0f;
  float radius = 6.0f;
  // Added to the clock before it is quartered into an angle: a phase of pi moves the walker on by
  // 45 degrees.
  float phase = 0.0f;
  Vector3 centre{};
  Ref<GameObject> armL, armR, legL, legR;

  void Update() override {
    // The whole pose follows from the absolute time, with nothing summed up between frames. It
    // cannot drift, and one call is enough to place the figure.
    float t = engine->time.time * speed + phase;
    float a = t * 0.25f;
    Vector3 p = centre + Vector3{std::cos(a) * radius, 0, std::sin(a) * radius};
    transform->SetPosition(p);
    // Facing along the circle: the tangent of (cos a, sin a) is (-sin a, cos a).
    transform->SetRotation(Quaternion::LookRotation({-std::sin(a), 0, std::cos(a)}));
    // Swings between -30 and 30 degrees. The legs take it with opposite signs, so one goes forward
    // as the other goes back.
    float swing = std::sin(t * 3.0f) * 30.0f;
    // Negative angles lift the arms to the front. Only 0.3 of the swing reaches them, so this one
    // moves between -79 and -61.
    if (armL) armL->transform.SetLocalEulerAngles({-70 + swing * 0.3f, 0, 0});
    if (armR) armR->transform.SetLocalEulerAngles({-75 - swing * 0.3f, 0, 0});
    if (legL) legL->transform.SetLocalEulerAngles({swing, 0, 0});
    if (legR) legR->transform.SetLocalEulerAngles({-swing, 0, 0});
  }
};

// Flashes the muzzle (with a shot sound) for a few frames now and then, like a rifle's bursts.
struct ShowcaseMuzzle : Behaviour {
  Ref<GameObject> flash;
  Ref<ParticleBurst> impact;
  AudioClipPtr shot;
  void Update() override {
    if (!flash) return;
    // True for the first 0.06 seconds of every half second, about four frames at 60 frames a
    // second.
    bool on = std::fmod(engine->time.time, 0.5f) < 0.06f;
    // The flash object's own state remembers the last frame: only a flash that is still off starts
    // the sound and sparks, so they come once per burst. SetActive must stay after this test, or
    // the start would never be seen.
    if (on && !flash->ActiveSelf())
    {
      if (auto* source = GetComponent<AudioSource>(); source && shot) source->PlayOneShot(shot, 0.5f);
      if (impact) impact->Emit();
    }
    flash->SetActive(on);
  }
};

// Walks and looks with the desktop mapping (W A S D, mouse, Q / E to turn), to try the front end.
struct ShowcaseLook : Behaviour {
  Ref<GameObject> eye;
  float speed = 3.0f;
  // Matches the tilt BuildPlayerView gives the eye. A different value would make the view jump on
  // the first update.
  float pitch = 6.0f;
  float yaw = 0.0f;
  void Update() override {
    Input& in = engine->Service<Input>();
    float dt = engine->time.deltaTime;
    yaw += in.GetAxis("Mouse X") * 20.0f;
    // The keys turn at a rate, 90 degrees a second, and need the frame time. The mouse axis is
    // used as the movement of this frame and is not scaled by it.
    if (in.GetKey(KeyCode::E)) yaw += 90.0f * dt;
    if (in.GetKey(KeyCode::Q)) yaw -= 90.0f * dt;
    pitch = Mathf::Clamp(pitch - in.GetAxis("Mouse Y") * 20.0f, -80.0f, 80.0f);
    // Only yaw goes on the body, so its forward direction stays level and looking down does not
    // walk the viewer into the ground. It is set before the move, which then follows this frame's
    // heading.
    transform->SetEulerAngles({0, yaw, 0});
    if (eye) eye->transform.SetLocalEulerAngles({pitch, 0, 0});
    Vector3 move = transform->Forward() * in.GetAxisRaw("Vertical") + transform->Right() * in.GetAxisRaw("Horizontal");
    transform->SetPosition(transform->Position() + move * (speed * dt));
  }
};

// Made once per build and handed to the builders by reference, so all the figures are given the
// same materials.
struct Palette {
  MaterialPtr ground, wall, crate, pillar, skin, shirt, pants, gunMetal, gunGrip, flash, glass, lamp, hole;
};

Palette MakePalette() {
  Palette p;
  p.ground = Material::Make("ground", {0.42f, 0.44f, 0.40f, 1}, TextureKind::Checker, 0.5f);
  p.ground->textureContrast = 0.18f;
  p.wall = Material::Make("wall", {0.66f, 0.42f, 0.32f, 1}, TextureKind::Bricks, 2.0f);
  p.crate = Material::Make("crate", {0.55f, 0.40f, 0.22f, 1}, TextureKind::Stripes, 4.0f);
  p.crate->textureContrast = 0.25f;
  p.pillar = Material::Make("pillar", {0.75f, 0.75f, 0.72f, 1}, TextureKind::Noise, 1.5f);
  p.pillar->smoothness = 0.4f;
  p.skin = Material::Make("skin", {0.45f, 0.56f, 0.38f, 1}, TextureKind::Noise, 6.0f);
  p.shirt = Material::Make("shirt", {0.52f, 0.18f, 0.16f, 1}, TextureKind::Noise, 3.0f);
  p.pants = Material::Make("pants", {0.16f, 0.2f, 0.32f, 1});
  p.gunMetal = Material::Make("gun", {0.12f, 0.12f, 0.13f, 1});
  p.gunMetal->smoothness = 0.7f;
  p.gunGrip = Material::Make("grip", {0.25f, 0.17f, 0.1f, 1}, TextureKind::Stripes, 30.0f);
  p.flash = Material::Make("flash", {1.0f, 0.7f, 0.25f, 1.0f}, TextureKind::Radial);
  p.flash->textureContrast = 0.4f;
  p.flash->emission = {0.9f, 0.6f, 0.2f, 1};
  // Additive light suits the flash, the glass below needs ordinary transparency for its alpha of
  // 0.35 to show, and the bullet holes use the decal mode because they lie right on a crate's
  // face.
  p.flash->blend = BlendMode::Additive;
  p.flash->unlit = true;
  p.glass = Material::Make("glass", {0.55f, 0.75f, 0.9f, 0.35f});
  p.glass->blend = BlendMode::Transparent;
  p.glass->smoothness = 0.9f;
  p.lamp = Material::Make("lamp", {1, 0.9f, 0.6f, 1});
  p.lamp->emission = {1.5f, 1.3f, 0.8f, 1};
  p.lamp->unlit = true;
  p.hole = Material::Make("hole", {0.05f, 0.04f, 0.03f, 1.0f}, TextureKind::Radial);
  p.hole->textureContrast = 0.1f;
  p.hole->blend = BlendMode::Decal;
  return p;
}

// A limb hangs from a pivot at its top so that rotating the pivot swings it.
GameObject* Limb(Engine& e, const char* name, Transform* parent, Vector3 pivot, float length, float width,
                 const MaterialPtr& upper, const MaterialPtr& lower) {
  // The joint itself is at the top and has no mesh. The sizes take a capsule as two units tall:
  // for a leg of 0.9 the upper part covers 0 to -0.45 and the lower one about -0.42 to -0.87. The
  // small overlap closes the gap at the knee.
  GameObject* joint = e.CreateGameObject(name, parent);
  joint->transform.SetLocalPosition(pivot);
  Part(e, "upper", &joint->transform, PrimitiveType::Capsule, {0, -length * 0.25f, 0},
       {width, length * 0.25f, width}, upper);
  Part(e, "lower", &joint->transform, PrimitiveType::Capsule, {0, -length * 0.72f, 0.02f},
       {width * 0.9f, length * 0.25f, width * 0.9f}, lower);
  return joint;
}

void Zombie(Engine& e, const Palette& p, int index) {
  GameObject* root = e.CreateGameObject("Zombie");
  root->SetTag("TargetFollow");
  // Twelve limbs: pelvis, torso, head, jaw, two arms and two legs of two parts each.
  Part(e, "pelvis", &root->transform, PrimitiveType::Box, {0, 0.95f, 0}, {0.38f, 0.2f, 0.22f}, p.pants);
  Part(e, "torso", &root->transform, PrimitiveType::Box, {0, 1.32f, 0.03f}, {0.44f, 0.55f, 0.25f}, p.shirt, {8, 0, 0});
  Part(e, "head", &root->transform, PrimitiveType::Sphere, {0, 1.78f, 0.08f}, {0.26f, 0.3f, 0.27f}, p.skin);
  Part(e, "jaw", &root->transform, PrimitiveType::Box, {0, 1.66f, 0.13f}, {0.16f, 0.06f, 0.12f}, p.skin);
  auto* walker = root->AddComponent<ShowcaseWalker>();
  // The walker turns these joints, not the meshes under them. The heights are measured from the
  // root, which stands on the ground.
  walker->armL = Limb(e, "armL", &root->transform, {-0.28f, 1.55f, 0.05f}, 0.7f, 0.11f, p.shirt, p.skin);
  walker->armR = Limb(e, "armR", &root->transform, {0.28f, 1.55f, 0.05f}, 0.7f, 0.11f, p.shirt, p.skin);
  walker->legL = Limb(e, "legL", &root->transform, {-0.11f, 0.9f, 0}, 0.9f, 0.14f, p.pants, p.pants);
  walker->legR = Limb(e, "legR", &root->transform, {0.11f, 0.9f, 0}, 0.9f, 0.14f, p.pants, p.pants);
  // Eight figures share a ring. Index 13 is on ring 1 in slot 5: radius 7, speed 0.9 and a phase
  // of 5 pi, which starts it at 225 degrees.
  int ring = index / 8;
  walker->radius = 4.0f + static_cast<float>(ring) * 3.0f;
  walker->phase = static_cast<float>(index % 8) * 3.14159f;
  walker->speed = 0.8f + 0.1f * static_cast<float>(ring);
  // The widest ring, radius 10, reaches from z 4 to 24 and stays inside the yard's walls.
  walker->centre = {0, 0, 14};
  // Called by hand so the figure is in place before its first frame instead of at the origin. The
  // limbs and the ring values must be set by now, since this call uses them.
  walker->Update();
}

// Anchor and pivot are the same point, so offsets point inwards from a corner: a positive y lifts
// an element off the bottom edge, a negative one lowers it from the top.
GameObject* UiElement(Engine& e, const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
  GameObject* go = e.CreateGameObject(name, parent);
  go->SetLayer(Layers::UI);
  auto* r = go->AddComponent<UIRect>();
  r->SetAnchorMin(anchor);
  r->SetAnchorMax(anchor);
  r->SetPivot(anchor);
  r->SetAnchoredPosition(pos);
  r->SetSizeDelta(size);
  return go;
}

Image* UiImage(Engine& e, const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, Color color,
               const char* sprite = "") {
  auto* img = UiElement(e, name, parent, anchor, pos, size)->AddComponent<Image>();
  img->color = color;
  img->sprite = sprite;
  return img;
}

Text* UiText(Engine& e, const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, const char* text,
             int fontSize, TextAnchor align, Color color = Color::white()) {
  auto* t = UiElement(e, name, parent, anchor, pos, size)->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = align;
  t->color = color;
  return t;
}

// The HUD as the maps will have it: health, points, ammunition, zombies left, round, touch controls.
void Hud(Engine& e) {
  GameObject* canvasObject = e.CreateGameObject("Canvas");
  canvasObject->SetLayer(Layers::UI);
  canvasObject->AddComponent<UIRect>()->Stretch();
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->scaleWithScreenSize = true;
  canvas->referenceResolution = {1280, 720};
  // At 1 only the screen's height sets the scale, so a wider screen gains room at the sides
  // without enlarging the elements.
  canvas->matchWidthOrHeight = 1.0f;
  Transform* root = &canvasObject->transform;
  e.CreateGameObject("EventSystem")->AddComponent<EventSystem>();

  UiImage(e, "Crosshair", root, {0.5f, 0.5f}, {0, 0}, {40, 40}, {1, 1, 1, 0.85f}, "crosshair")->SetRaycastTarget(false);
  UiImage(e, "HealthBack", root, {0, 1}, {24, -24}, {260, 22}, {0, 0, 0, 0.45f});
  // Three units in from the backing on each side: offset 27 against 24, width 254 against 260. The
  // fill of 0.8 agrees with the 80 in the text below.
  UiImage(e, "HealthBar", root, {0, 1}, {27, -27}, {254, 16}, {0.8f, 0.12f, 0.1f, 0.9f})->fillAmount = 0.8f;
  UiText(e, "Vida", root, {0, 1}, {24, -50}, {300, 30}, "Vida 80", 22, TextAnchor::UpperLeft);
  UiText(e, "Points", root, {0, 1}, {24, -80}, {300, 34}, "1250", 30, TextAnchor::UpperLeft, {1, 0.85f, 0.3f, 1});
  UiText(e, "Ronda", root, {0.5f, 1}, {0, -16}, {400, 44}, "Round 3", 36, TextAnchor::UpperCenter, {0.75f, 0.05f, 0.05f, 1});
  UiText(e, "ZombiesLeft", root, {0.5f, 1}, {0, -60}, {400, 30}, "Zombies left: 24", 22, TextAnchor::UpperCenter);
  // Fits between two buttons: "Fire" ends at height 170, this text covers 190 to 240, and "Reload"
  // starts at 250.
  UiText(e, "Ammo", root, {1, 0}, {-30, 190}, {260, 50}, "30 / 120", 40, TextAnchor::LowerRight);
  UiImage(e, "SkullImage", root, {0, 1}, {24, -120}, {48, 48}, {1, 1, 1, 0.9f}, "skull");
  UiImage(e, "Joystick", root, {0, 0}, {60, 60}, {200, 200}, {1, 1, 1, 0.35f}, "joystick");
  // Centred on the joystick: that spans 60 to 260, with its middle at 160, and the handle's 120
  // plus half of its 80 is 160 too.
  UiImage(e, "Handle", root, {0, 0}, {120, 120}, {80, 80}, {1, 1, 1, 0.5f}, "circle");
  GameObject* fire = UiImage(e, "Fire", root, {1, 0}, {-40, 40}, {130, 130}, {0.9f, 0.2f, 0.15f, 0.55f}, "circle")->gameObject;
  // Labels are children of their button and centred on it, so they move along when the button is
  // moved.
  UiText(e, "Label", &fire->transform, {0.5f, 0.5f}, {0, 0}, {130, 130}, "FIRE", 26, TextAnchor::MiddleCenter);
  GameObject* aim = UiImage(e, "Aim", root, {1, 0}, {-190, 60}, {90, 90}, {0.2f, 0.4f, 0.9f, 0.55f}, "circle")->gameObject;
  UiText(e, "Label", &aim->transform, {0.5f, 0.5f}, {0, 0}, {90, 90}, "AIM", 22, TextAnchor::MiddleCenter);
  GameObject* reload = UiImage(e, "Reload", root, {1, 0}, {-60, 250}, {80, 80}, {0.3f, 0.3f, 0.3f, 0.55f}, "rounded")->gameObject;
  UiText(e, "Label", &reload->transform, {0.5f, 0.5f}, {0, 0}, {80, 80}, "R", 30, TextAnchor::MiddleCenter);
  // A hex escape in a C++ literal swallows every hex digit that follows. The letters right after
  // these escapes, T and N, are not hex digits; before changing the text, check that this still
  // holds.
  UiText(e, "Prompt", root, {0.5f, 0.5f}, {0, -120}, {520, 60},
         "\xC2\xA1TODOS LOS SPAWN EST\xC3\x81N DESACTIVADOS! Press F to buy ammunition (500)", 20,
         TextAnchor::MiddleCenter, {1, 1, 1, 0.9f});
}

// The yard: ground, brick walls around, crates, pillars, a glass pane and a lamp post. Returns the
// sparks on the crate the gun shoots at.
ParticleBurst* BuildYard(Engine& e, const Palette& p) {
  GameObject* level = e.CreateGameObject("Level");
  level->SetTag("Enviroment");
  Part(e, "Ground", &level->transform, PrimitiveType::Plane, {0, 0, 10}, {6, 1, 6}, p.ground);
  // Half the side of the square yard. Around the centre at z 10 the walls stand at z -10 and 30
  // and at x -20 and 20.
  const float half = 20.0f;
  Part(e, "WallN", &level->transform, PrimitiveType::Box, {0, 2, 10 + half}, {2 * half, 4, 0.6f}, p.wall);
  Part(e, "WallS", &level->transform, PrimitiveType::Box, {0, 2, 10 - half}, {2 * half, 4, 0.6f}, p.wall);
  Part(e, "WallE", &level->transform, PrimitiveType::Box, {half, 2, 10}, {0.6f, 4, 2 * half}, p.wall);
  Part(e, "WallW", &level->transform, PrimitiveType::Box, {-half, 2, 10}, {0.6f, 4, 2 * half}, p.wall);
  GameObject* target = nullptr;
  for (int i = 0; i < 10; ++i) {
    // Two rows of five: the remainder picks the column, 7 apart, and the quotient the row, 18
    // apart. Crate 2 is at x 0, z 4 and crate 7 behind it at z 22.
    float x = -14.0f + static_cast<float>(i % 5) * 7.0f, z = 4.0f + static_cast<float>(i / 5) * 18.0f;
    GameObject* crate = Part(e, "Crate", &level->transform, PrimitiveType::Box, {x, 0.6f, z}, {1.2f, 1.2f, 1.2f},
                             p.crate, {0, static_cast<float>(i) * 17.0f, 0});
    // This crate is straight ahead of the player's start. The holes and sparks below use the
    // pointer without a test, so the loop must keep reaching index 2.
    if (i == 2) target = crate;
    // Even crates carry a smaller one. The lower crate's top is at 1.2, and the upper one, 0.8
    // high around 1.6, begins exactly there.
    if (i % 2 == 0)
      Part(e, "Crate", &level->transform, PrimitiveType::Box, {x + 0.2f, 1.6f, z}, {0.8f, 0.8f, 0.8f}, p.crate,
           {0, static_cast<float>(i) * 31.0f, 0});
  }
  for (int i = 0; i < 6; ++i)
    Part(e, "Pillar", &level->transform, PrimitiveType::Cylinder,
         {-16.0f + static_cast<float>(i) * 6.4f, 2.0f, 26.0f}, {0.8f, 2.0f, 0.8f}, p.pillar);
  // Bullet holes on the crate in front, and the sparks the shots throw off it.
  for (int i = 0; i < 5; ++i)
    Part(e, "Hole", &target->transform, PrimitiveType::Quad,
         {-0.3f + 0.14f * static_cast<float>(i), 0.1f + 0.09f * static_cast<float>(i % 2), -0.5f}, {0.12f, 0.12f, 1},
         p.hole)
        ->GetComponent<MeshRenderer>()
        ->shadowCasting = ShadowCastingMode::Off;
  GameObject* sparks = e.CreateGameObject("Impact", &target->transform);
  // Given in the crate's own space, where the front face is at z -0.5 and the scale is 1.2. The
  // sparks therefore start about 0.024 in front of the face, and the half turn below sends them
  // away from it.
  sparks->transform.SetLocalPosition({0, 0.15f, -0.52f});
  sparks->transform.SetLocalEulerAngles({0, 180, 0});
  auto* burst = sparks->AddComponent<ParticleBurst>();
  // The burst waits for ShowcaseMuzzle, which emits it together with each shot.
  burst->playOnEnable = false;
  burst->count = 16;
  Part(e, "Glass", &level->transform, PrimitiveType::Box, {6, 1.5f, 5}, {3, 2.4f, 0.08f}, p.glass);
  Part(e, "LampPost", &level->transform, PrimitiveType::Cylinder, {-6, 1.5f, 6}, {0.12f, 1.5f, 0.12f}, p.gunMetal);
  GameObject* bulb = Part(e, "Bulb", &level->transform, PrimitiveType::Sphere, {-6, 3.1f, 6}, {0.35f, 0.35f, 0.35f}, p.lamp);
  // The light sits at the centre of this sphere, so the bulb is kept from casting a shadow around
  // its own lamp.
  bulb->GetComponent<MeshRenderer>()->shadowCasting = ShadowCastingMode::Off;
  auto* lamp = bulb->AddComponent<Light>();
  lamp->type = LightType::Point;
  lamp->color = {1, 0.75f, 0.4f, 1};
  lamp->intensity = 1.6f;
  lamp->range = 9;
  lamp->shadows = LightShadows::None;
  // A lamp that hums, so spatial sound can be heard around the yard.
  auto* hum = bulb->AddComponent<AudioSource>();
  // One second at 100 cycles holds a whole number of periods, so the looped tone joins up at its
  // ends.
  hum->clip =
      SoundSynth::Kept("hum", [&] { return SoundSynth::Tone(100, 1.0f, SoundSynth::Wave::Saw, 0.15f).LowPass(400); });
  hum->loop = true;
  hum->spatialBlend = 1.0f;
  hum->minDistance = 2.0f;
  hum->maxDistance = 25.0f;
  hum->playOnAwake = true;
  e.CreateGameObject("Probe")->AddComponent<ReflectionProbe>();

  return burst;
}

// The player's eye with the world camera, and the gun's own camera drawn after a depth clear.
void BuildPlayerView(Engine& e, const Palette& p, ParticleBurst* burst) {
  GameObject* player = e.CreateGameObject("Player");
  player->SetTag("Player");
  // The eye is added without an offset, so this height of 1.7 is the eye height.
  player->transform.SetPosition({0, 1.7f, -6});
  GameObject* eye = e.CreateGameObject("Main Camera", &player->transform);
  eye->SetTag("MainCamera");
  eye->transform.SetLocalEulerAngles({6, 0, 0});
  auto* cam = eye->AddComponent<Camera>();
  player->AddComponent<ShowcaseLook>()->eye = eye;
  cam->fieldOfView = 65;
  cam->nearClipPlane = 0.1f;
  cam->farClipPlane = 300;
  cam->antialiasing = AntialiasingMode::SubpixelMorphological;
  // Leaves out the one layer the weapon camera below draws, so the gun appears once, and with that
  // camera's field of view.
  cam->cullingMask = Layers::AllMask & ~Layers::Mask(kWeaponLayer);
  eye->AddComponent<AudioListener>();

  GameObject* weaponEye = e.CreateGameObject("WeaponCamera", &eye->transform);
  auto* wcam = weaponEye->AddComponent<Camera>();
  wcam->fieldOfView = 50;
  wcam->nearClipPlane = 0.01f;
  wcam->farClipPlane = 10;
  wcam->depth = 1;
  wcam->clearFlags = CameraClearFlags::Depth;
  wcam->cullingMask = Layers::Mask(kWeaponLayer);

  GameObject* gun = e.CreateGameObject("Gun", &weaponEye->transform);
  gun->SetLayer(kWeaponLayer);
  gun->transform.SetLocalPosition({0.2f, -0.19f, 0.78f});
  // Setting the layer on the gun's root is not relied on for its parts. Each mesh passes through
  // here, and a new part must too, or the weapon camera will not draw it.
  auto onWeapon = [&](GameObject* go) {
    go->SetLayer(kWeaponLayer);
    return go;
  };
  onWeapon(Part(e, "Body", &gun->transform, PrimitiveType::Box, {0, 0, 0}, {0.07f, 0.09f, 0.42f}, p.gunMetal));
  onWeapon(Part(e, "Barrel", &gun->transform, PrimitiveType::Cylinder, {0, 0.015f, 0.3f}, {0.03f, 0.12f, 0.03f},
                p.gunMetal, {90, 0, 0}));
  onWeapon(Part(e, "Grip", &gun->transform, PrimitiveType::Box, {0, -0.09f, -0.08f}, {0.055f, 0.14f, 0.07f}, p.gunGrip,
                {15, 0, 0}));
  onWeapon(Part(e, "Magazine", &gun->transform, PrimitiveType::Box, {0, -0.1f, 0.07f}, {0.045f, 0.13f, 0.06f},
                p.gunGrip, {-8, 0, 0}));
  // The barrel lies along z with its centre at 0.3 and half its length 0.12, so it ends at 0.42
  // and the flash hangs 0.04 beyond.
  GameObject* flash = onWeapon(Part(e, "MuzzleFlash", &gun->transform, PrimitiveType::Quad, {0, 0.015f, 0.46f},
                                    {0.16f, 0.16f, 0.16f}, p.flash));
  flash->GetComponent<MeshRenderer>()->shadowCasting = ShadowCastingMode::Off;
  // Must be on the same object as ShowcaseMuzzle, which looks for the source there and stays
  // silent without one.
  gun->AddComponent<AudioSource>()->volume = 0.6f;
  auto* muzzle = gun->AddComponent<ShowcaseMuzzle>();
  muzzle->flash = flash;
  muzzle->impact = burst;
  muzzle->shot = SoundSynth::Kept("shot", [&] {
    return SoundSynth::Noise(0.25f, 7)
        .LowPass(2500)
        .Saturate(2.0f)
        .Envelope({0.002f, 0.05f, 0.2f, 0.15f})
        .Normalize(0.8f);
  });
}

// A laser sight from the gun's side, seen by the world camera, and the post-processing.
void BuildLaserAndPost(Engine& e) {
  GameObject* laser = e.CreateGameObject("Laser");
  auto* line = laser->AddComponent<LineRenderer>();
  // The object stays at the origin without rotation, so these points are world positions. They are
  // set once and do not follow the gun.
  line->SetPosition(0, {0.6f, 1.2f, -4.0f});
  line->SetPosition(1, {2.0f, 1.0f, 14.0f});
  line->startWidth = line->endWidth = 0.025f;
  line->startColor = line->endColor = {1, 0.1f, 0.1f, 0.9f};

  auto* volume = e.CreateGameObject("PostProcess")->AddComponent<PostProcessVolume>();
  volume->bloom.active = true;
  volume->bloom.intensity = 0.6f;
  volume->vignette.active = true;
  volume->vignette.intensity = 0.5f;
}

void Build(Engine& e) {
  Palette p = MakePalette();
  RenderSettings& settings = e.Service<RenderSettings>();
  settings.fog = true;
  settings.fogMode = FogMode::ExponentialSquared;
  // Squared fog leaves exp(-(density * distance)^2) of a surface's colour. The far wall, 36 from
  // the player's start, keeps about 66 percent, while things close by are hardly touched.
  settings.fogDensity = 0.018f;

  GameObject* sun = e.CreateGameObject("Sun");
  sun->transform.SetEulerAngles({42, 145, 0});
  auto* light = sun->AddComponent<Light>();
  light->intensity = 1.1f;

  ParticleBurst* burst = BuildYard(e, p);
  // Fills three rings of eight. More figures would open a fourth ring at radius 13.
  for (int i = 0; i < 24; ++i) Zombie(e, p, i);
  BuildPlayerView(e, p, burst);
  BuildLaserAndPost(e);
  Hud(e);
}

}  // namespace

void RegisterRenderShowcase(Engine& engine) {
  engine.scenes.Register(kRenderShowcase, Build);
  // The range for the desktop raycast gun comes with the showcase: both are test grounds.
  RegisterRaycastRange(engine);
}

}  // namespace scenes

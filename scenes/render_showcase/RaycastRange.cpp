/*
 * Builds a walled shooting lane with three standing zombies, a first-person shooter, a gun and its
 * HUD. Build runs the steps in a fixed order because each takes objects from the ones before: the
 * gun hangs from the shooter's weapon camera, the HUD stores its texts in the gun, and the aim
 * assist needs the camera, the crosshair and the targets. At run time the gun and the score meet
 * in the enemy's flags, which RangeScore reads through the gun and clears. Two cameras share the
 * picture by layer, one for the world and one for the gun.
 */
#include "scenes/render_showcase/RaycastRange.h"

#include <string>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/MovementInput.h"
#include "platform/input/PlayerInput.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "player/FirstPersonController.h"
#include "player/InputSetup.h"
#include "scenes/common/Primitives.h"
#include "scenes/zombies/ZombieTemplates.h"
#include "weapons/Aimbot.h"
#include "weapons/Recoil.h"
#include "weapons/ShooterRaycast.h"
#include "weapons/laser.h"
#include "zombies/Enemy.h"

using namespace platform;

namespace scenes {

namespace {

// Mouse look for the range: yaw on the body, pitch on the eye.
struct RangeLook : Behaviour {
  Ref<GameObject> eye;
  // Kept here as a running total because Update writes the eye's angles outright instead of
  // turning it further.
  float pitch = 0.0f;
  void Update() override {
    Input& in = engine->Service<Input>();
    transform->Rotate(Vector3{0.0f, in.GetAxis("Mouse X") * 20.0f, 0.0f});
    // Moving the mouse up lowers the pitch, since positive angles look down. The clamp stops the
    // view short of vertical: from 75, an axis value of -0.5 gives 85, which is held at 80.
    pitch = Mathf::Clamp(pitch - in.GetAxis("Mouse Y") * 20.0f, -80.0f, 80.0f);
    if (eye) eye->transform.SetLocalEulerAngles({pitch, 0, 0});
  }
};

// Shows which zone the gun marked last, then clears the flags so the next hit shows again.
struct RangeScore : Behaviour {
  Ref<ShooterRaycast> gun;
  Ref<Text> text;
  int heads = 0, bodies = 0;
  void Update() override {
    // Until the gun has an enemy in en there is nothing to count, so the text keeps the start
    // value BuildHud gave it.
    if (!gun || !gun->en || !text) return;
    Enemy& z = *gun->en;
    if (!z.chead && !z.cbody) return;
    heads += z.chead ? 1 : 0;
    bodies += z.cbody ? 1 : 0;
    // Left set, a single hit would be added again on every frame.
    z.chead = z.cbody = false;
    text->text = "Head " + std::to_string(heads) + "   Body " + std::to_string(bodies);
  }
};

// The position is the centre of the box: the ground, 1 high at y -0.5, has its top at 0, and a
// wall 4 high at y 2 stands on it.
GameObject* Block(Engine& e, const char* name, Vector3 pos, Vector3 size, const MaterialPtr& mat) {
  GameObject* go = Part(e, name, nullptr, PrimitiveType::Box, pos, size, mat);
  go->SetTag("Enviroment");
  go->AddComponent<BoxCollider>();
  return go;
}

// The anchor serves as pivot too, so the offset runs from a screen corner to the same corner of
// the text. With {1, 0} and {-120, 40} the text's lower right corner is 120 left of and 40 above
// the screen's.
Text* HudText(Engine& e, Transform* parent, const char* name, Vector2 anchor, Vector2 pos, int size, TextAnchor align) {
  GameObject* go = e.CreateGameObject(name, parent);
  auto* r = go->AddComponent<UIRect>();
  r->SetAnchorMin(anchor);
  r->SetAnchorMax(anchor);
  r->SetPivot(anchor);
  r->SetAnchoredPosition(pos);
  r->SetSizeDelta({700, 50});
  auto* t = go->AddComponent<Text>();
  t->fontSize = size;
  t->alignment = align;
  return t;
}

struct RangeMaterials {
  MaterialPtr ground, wall, metal, glow;
};

RangeMaterials MakeRangeMaterials() {
  RangeMaterials m;
  m.ground = Material::Make("range_ground", {0.40f, 0.42f, 0.38f, 1}, TextureKind::Checker, 0.5f);
  m.wall = Material::Make("range_wall", {0.62f, 0.44f, 0.34f, 1}, TextureKind::Bricks, 2.0f);
  m.metal = Material::Make("range_gun", {0.12f, 0.12f, 0.13f, 1});
  m.glow = Material::Make("range_flash", {1.0f, 0.8f, 0.4f, 1});
  m.glow->emission = {1.0f, 0.75f, 0.3f, 1};
  // Additive and unlit, the flash brightens what is behind it and ignores the scene's lights.
  m.glow->blend = BlendMode::Additive;
  m.glow->unlit = true;
  return m;
}

void BuildYard(Engine& e, const RangeMaterials& m) {
  GameObject* sun = e.CreateGameObject("Sun");
  sun->transform.SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>()->intensity = 1.1f;
  Block(e, "Ground", {0, -0.5f, 8}, {24, 1, 30}, m.ground);
  Block(e, "Backstop", {0, 2, 20}, {24, 4, 1}, m.wall);
  // The side walls are 1 thick at x -8 and 8, which leaves a lane 15 wide. They run from z -4 to
  // 20, where they meet the backstop.
  Block(e, "WallL", {-8, 2, 8}, {1, 4, 24}, m.wall);
  Block(e, "WallR", {8, 2, 8}, {1, 4, 24}, m.wall);
  Block(e, "Crate", {3, 0.5f, 6}, {1, 1, 1}, m.wall);
}

// Standing zombies: their chase is off, so they only take the marks of the range's gun.
std::vector<Ref<GameObject>> BuildTargets(Engine& e) {
  const ZombieAssets assets = MakeZombieAssets(e);
  std::vector<Ref<GameObject>> targets;
  for (int i = 0; i < 3; ++i) {
    // The three stand at x -3, 0 and 3, in a row 12 ahead of the shooter's start. The half turn
    // below makes them face the shooter.
    Enemy* z = BuildZombie(e, LowZombie(), assets, false, {-3.0f + 3.0f * static_cast<float>(i), 0, 12});
    z->transform->SetRotation(Quaternion::Euler(0, 180, 0));
    z->vida = 100.0f;
    // Disabling stops the component's own updates, but its fields stay usable, so the marks can
    // still be set and read. The agent is switched off separately, and only if the zombie has one.
    z->SetEnabled(false);
    if (auto* agent = z->GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
    targets.emplace_back(z->gameObject);
  }
  return targets;
}

// Plain pointers to objects the engine created, used to pass them from one build step to the next.
struct RangeRig {
  GameObject* body = nullptr;
  GameObject* eye = nullptr;
  GameObject* camObj = nullptr;
  Camera* cam = nullptr;
  GameObject* weaponCamObj = nullptr;
};

// The shooter: walks with W A S D, looks with the captured mouse.
RangeRig BuildShooter(Engine& e) {
  RangeRig s;
  GameObject* body = s.body = e.CreateGameObject("Player");
  body->SetTag("Player");
  body->SetLayer(Layers::Player);
  body->transform.SetPosition({0, 0.05f, 0});
  auto* controller = body->AddComponent<CharacterController>();
  // With the centre at half the height, the capsule's bottom is at the body's origin. The start at
  // y 0.05 therefore puts it just above the ground instead of in it, and the eye at 1.6 stays
  // below the top at 1.8.
  controller->SetHeight(1.8f);
  controller->SetRadius(0.35f);
  controller->SetCenter({0, 0.9f, 0});
  auto* move = body->AddComponent<MovementInput>();
  body->AddComponent<PlayerInput>()->movement = move;
  body->AddComponent<InputSetup>();
  auto* fpc = body->AddComponent<FirstPersonController>();
  // The body is on the Player layer, which this mask leaves out, so it cannot take itself for
  // ground.
  fpc->GroundLayers = Layers::Mask(Layers::Default);
  s.eye = e.CreateGameObject("Eye", &body->transform);
  s.eye->transform.SetLocalPosition({0, 1.6f, 0});
  GameObject* camObj = s.camObj = e.CreateGameObject("PlayerCamera", &s.eye->transform);
  camObj->SetTag("MainCamera");
  auto* cam = s.cam = camObj->AddComponent<Camera>();
  cam->fieldOfView = ShooterRaycast::kHipFov;
  cam->farClipPlane = 200.0f;
  // The exact complement of the weapon camera's mask below. Change both together, or something is
  // drawn twice or not at all.
  cam->cullingMask = Layers::AllMask & ~Layers::Mask(Layers::Weapon);
  camObj->AddComponent<AudioListener>();
  // The look turns the camera object, while Recoil gets its parent, the "Eye". On separate
  // transforms, the pitch written each frame cannot wipe out an angle set on the parent.
  body->AddComponent<RangeLook>()->eye = camObj;
  s.weaponCamObj = e.CreateGameObject("WeaponCamera", &camObj->transform);
  auto* wcam = s.weaponCamObj->AddComponent<Camera>();
  wcam->fieldOfView = 50.0f;
  wcam->depth = 1;
  wcam->nearClipPlane = 0.01f;
  wcam->farClipPlane = 10.0f;
  // Clearing only depth keeps the world's picture and lets the gun be drawn over it, even when a
  // wall is nearer than the barrel.
  wcam->clearFlags = CameraClearFlags::Depth;
  wcam->cullingMask = Layers::Mask(Layers::Weapon);
  return s;
}

// The gun: model at the hip pose, muzzle, flash, laser along the barrel.
ShooterRaycast* BuildGun(Engine& e, const RangeRig& s, const RangeMaterials& m) {
  GameObject* gunObj = e.CreateGameObject("RaycastGun", &s.weaponCamObj->transform);
  GameObject* model = e.CreateGameObject("Model", &gunObj->transform);
  // The aiming pose brings the model to x 0, in line with the view. The model starts at the same
  // hip value that the gun is given below.
  const Vector3 hip{0.14f, -0.13f, 0.42f}, ads{0.0f, -0.07f, 0.34f};
  model->transform.SetLocalPosition(hip);
  Part(e, "Receiver", &model->transform, PrimitiveType::Box, {}, {0.04f, 0.06f, 0.26f}, m.metal);
  Part(e, "Grip", &model->transform, PrimitiveType::Box, {0, -0.07f, -0.07f}, {0.035f, 0.09f, 0.045f}, m.metal);
  GameObject* muzzle = e.CreateGameObject("Muzzle", &model->transform);
  // The receiver is 0.26 long and centred, so its front is at 0.13 and the muzzle sits 0.02 ahead
  // of it.
  muzzle->transform.SetLocalPosition({0, 0.01f, 0.15f});
  GameObject* flash = e.CreateGameObject("MuzzleFlash", &gunObj->transform);
  Part(e, "Burst", &flash->transform, PrimitiveType::Sphere, {}, {0.08f, 0.08f, 0.12f}, m.glow);
  // Layers are set object by object, here for the named ones and in the loop below for the meshes.
  // A mesh missed by both would not be drawn by the weapon camera.
  for (GameObject* go : {gunObj, model, muzzle, flash}) go->SetLayer(Layers::Weapon);
  for (auto* r : gunObj->GetComponentsInChildren<MeshRenderer>(true)) {
    r->gameObject->SetLayer(Layers::Weapon);
    r->shadowCasting = ShadowCastingMode::Off;
  }
  // The beam itself is drawn by the world camera, so it lives on the eye, just under the view axis.
  GameObject* beam = e.CreateGameObject("Laser", &s.camObj->transform);
  beam->SetLayer(Layers::IgnoreRaycast);
  beam->transform.SetLocalPosition({0.06f, -0.06f, 0.3f});
  auto* line = beam->AddComponent<LineRenderer>();
  line->startWidth = 0.006f;
  line->endWidth = 0.02f;
  line->startColor = line->endColor = Color{1.0f, 0.1f, 0.1f, 0.9f};
  beam->AddComponent<laser>();

  auto* source = gunObj->AddComponent<AudioSource>();
  auto* gun = gunObj->AddComponent<ShooterRaycast>();
  auto* recoil = gunObj->AddComponent<Recoil>();
  recoil->recoilX = -2.0f;
  recoil->recoilY = 1.0f;
  recoil->recoilZ = 2.0f;
  recoil->kickBackZ = 0.03f;
  recoil->snappiness = 12.0f;
  recoil->returnAumount = 6.0f;
  recoil->cameraRecoil = 0.2f;
  recoil->cam = s.eye;
  gun->balasCargador = 12;
  gun->reserva = 48;
  gun->fireRate = 0.15f;
  gun->reloadTime = 1.6f;
  gun->adsTime = 12.0f;
  gun->no = 10.0f;
  gun->auto_ = false;
  gun->hip = hip;
  gun->ads = ads;
  gun->model = model;
  gun->cam = s.cam;
  gun->bulletSpawnPoint = muzzle;
  gun->muzzleflash = flash;
  // The sound is made in a lambda, so the synthesis runs only when Kept calls it.
  gun->shoot = SoundSynth::Kept("range_shot", [&] {
    return SoundSynth::Noise(0.25f, 7)
        .LowPass(2500)
        .Saturate(2.0f)
        .Envelope({0.002f, 0.05f, 0.2f, 0.15f})
        .Normalize(0.8f);
  });
  gun->reloadSound =
      SoundSynth::Kept("range_reload", [&] { return SoundSynth::Tone(320.0f, 0.12f, SoundSynth::Wave::Square, 0.3f); });
  source->volume = 0.6f;
  gun->hole = MakeImpactTemplates(e).hole;
  return gun;
}

// HUD: ammunition, the marks counted, the keys, and the aim assist's indicator as crosshair.
Image* BuildHud(Engine& e, GameObject* body, ShooterRaycast* gun) {
  GameObject* canvas = e.CreateGameObject("Canvas");
  canvas->AddComponent<UIRect>()->Stretch();
  auto* cv = canvas->AddComponent<Canvas>();
  cv->scaleWithScreenSize = true;
  cv->referenceResolution = {1280, 720};
  cv->matchWidthOrHeight = 0.5f;
  Transform* hud = &canvas->transform;
  // The gun's two text fields are filled here, which is why the HUD must be built after the gun.
  gun->balasTexto = HudText(e, hud, "Magazine", {1, 0}, {-120, 40}, 44, TextAnchor::LowerRight);
  gun->balasTextoReserva = HudText(e, hud, "Reserve", {1, 0}, {-40, 44}, 28, TextAnchor::LowerRight);
  auto* score = body->AddComponent<RangeScore>();
  score->gun = gun;
  score->text = HudText(e, hud, "Marks", {0, 1}, {30, -30}, 30, TextAnchor::UpperLeft);
  // RangeScore writes only after a first mark, so the zero counts have to be put in by hand.
  score->text->text = "Head 0   Body 0";
  HudText(e, hud, "Keys", {0, 0}, {30, 30}, 20, TextAnchor::LowerLeft)->text =
      "Click: mouse look   Left: fire   Right: aim   R: reload   E Q V: cancel";
  GameObject* crossObj = e.CreateGameObject("Crosshair", hud);
  auto* cr = crossObj->AddComponent<UIRect>();
  cr->SetAnchorMin({0.5f, 0.5f});
  cr->SetAnchorMax({0.5f, 0.5f});
  cr->SetPivot({0.5f, 0.5f});
  cr->SetSizeDelta({28, 28});
  auto* cross = crossObj->AddComponent<Image>();
  cross->sprite = "crosshair";
  cross->SetRaycastTarget(false);
  return cross;
}

void Build(Engine& e) {
  const RangeMaterials m = MakeRangeMaterials();
  BuildYard(e, m);
  const std::vector<Ref<GameObject>> targets = BuildTargets(e);
  const RangeRig s = BuildShooter(e);
  ShooterRaycast* gun = BuildGun(e, s, m);
  Image* cross = BuildHud(e, s.body, gun);
  GameObject* body = s.body;
  GameObject* camObj = s.camObj;
  auto* aim = body->AddComponent<Aimbot>();
  aim->player = body;
  // The camera object carries both yaw and pitch, whereas the body only turns sideways, so the aim
  // is measured from where the player really looks.
  aim->fovStartPoint = camObj;
  aim->image = cross;
  aim->lookSpeed = 60;
  aim->maxAngle = 6.0f;
  // From the start, the outer zombies are about 12.4 away (3 across, 12 ahead), well under this
  // 25.
  aim->distanceAim = 25.0f;
  aim->distanceCheck = 1000.0f;
  aim->enemies = targets;
}

}  // namespace

// Passes Build as a function without calling it.
void RegisterRaycastRange(Engine& engine) { engine.scenes.Register(kRaycastRange, Build); }

}  // namespace scenes

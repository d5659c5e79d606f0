#include "scenes/common/PlayerRig.h"
#include "scenes/common/UiKit.h"
#include "scenes/common/PadFocus.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/input/MovementInput.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/input/OnScreenSprintButton.h"
#include "platform/input/PlayerInput.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/VolumeStateWeights.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CursorWanted.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "flow/AdOfferPanel.h"
#include "flow/ContinueGameAfterAd.h"
#include "flow/GameOverCard.h"
#include "flow/KeyListShown.h"
#include "flow/death_cam.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "player/BobScript.h"
#include "player/DesktopControls.h"
#include "player/FirstPersonController.h"
#include "player/FirstPersonController2.h"
#include "player/DamageDirection.h"
#include "player/HeadBob.h"
#include "player/HitMarker.h"
#include "player/InputSetup.h"
#include "player/Player.h"
#include "player/PointsFloat.h"
#include "player/RunDetect.h"
#include "player/ViewShake.h"
#include "shop/PurchaseRefusal.h"
#include "player/ControlActions.h"
#include "player/PromptKeys.h"
#include "player/TouchHud.h"
#include "scenes/common/Explosives.h"
#include "scenes/common/Guns.h"
#include "scenes/menu/PauseMenuRig.h"
#include "weapons/Aimbot.h"
#include "weapons/GrenadeScript.h"
#include "weapons/Recoil.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponSway.h"
#include "weapons/knife.h"
#include "weapons/weaponIndex.h"
#include "zombies/PowerUpImageScript.h"

using namespace platform;

namespace scenes {

namespace {

using ui::Place;

Text* MakeText(Engine& e, Transform* parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size,
               int fontSize, TextAnchor align, Color color = Color::white()) {
  GameObject* go = e.CreateGameObject(name, parent);
  Place(go, anchor, pos, size);
  auto* t = go->AddComponent<Text>();
  t->fontSize = fontSize;
  t->alignment = align;
  t->color = color;
  return t;
}

Button* MakeButton(Engine& e, Transform* parent, const char* name, const char* label, Vector2 anchor, Vector2 pos,
                   Vector2 size) {
  GameObject* go = e.CreateGameObject(name, parent);
  Place(go, anchor, pos, size);
  auto* img = go->AddComponent<Image>();
  img->sprite = "circle";
  img->color = Color{1, 1, 1, 0.35f};
  auto* b = go->AddComponent<Button>();
  GameObject* l = e.CreateGameObject("Label", &go->transform);
  l->AddComponent<UIRect>()->Stretch();
  auto* t = l->AddComponent<Text>();
  t->text = label;
  t->fontSize = 22;
  t->alignment = TextAnchor::MiddleCenter;
  return b;
}

using ui::Bind;

// The camera's hurt states on the eye above the camera (the camera's own rotation is the look
// pitch): a bite jolts the view and flashes the screen's edges red; at 45 health or less the red
// stays. The volume lives under the player, so the death camera never shows it.
void BuildHitFeedback(GameObject* eye, Player* p) {
  auto jolt = [](const char* name) {
    auto clip = std::make_shared<AnimationClip>(name, 0.35f);
    clip->RotationKey("", 0.0f, Quaternion::identity())
        .RotationKey("", 0.06f, Quaternion::Euler(-2.5f, 1.0f, 4.0f))
        .RotationKey("", 0.35f, Quaternion::identity());
    return clip;
  };
  auto controller = std::make_shared<AnimatorController>("PlayerCamera");
  auto idle = std::make_shared<AnimationClip>("CamIdle", 1.0f, true);
  idle->RotationKey("", 0.0f, Quaternion::identity());  // a jolt cut short never leaves the view tilted
  controller->AddState("default", idle);
  controller->AddState("damage", jolt("CamDamage"));
  controller->AddState("criticalDamage", jolt("CamCriticalDamage"));
  // Every trigger is taken in every state, so none waits stale to fire at a wrong moment later.
  controller->AddTransition("default", "damage", TransitionSpec::OnTrigger("damage"));
  controller->AddTransition("default", "criticalDamage", TransitionSpec::OnTrigger("criticalDamage"));
  controller->AddTransition("default", "default", TransitionSpec::OnTrigger("default"));
  controller->AddTransition("damage", "criticalDamage", TransitionSpec::OnTrigger("criticalDamage"));
  controller->AddTransition("damage", "damage", TransitionSpec::OnTrigger("damage"));
  controller->AddTransition("damage", "default", TransitionSpec::OnTrigger("default"));
  controller->AddTransition("damage", "default", TransitionSpec::AtExit());
  // Bitten while critical: the jolt and flash again, then back to the lasting look. A re-armed
  // "criticalDamage" here waits: regeneration clears it before it could matter.
  controller->AddTransition("criticalDamage", "criticalDamage", TransitionSpec::OnTrigger("damage"));
  controller->AddTransition("criticalDamage", "default", TransitionSpec::OnTrigger("default"));
  auto* anim = eye->AddComponent<Animator>(controller);

  auto* volume = eye->AddComponent<PostProcessVolume>();
  volume->weight = 0.0f;
  volume->priority = 10.0f;
  volume->vignette.active = true;
  volume->vignette.intensity = 0.9f;
  volume->vignette.color = Color{0.55f, 0.0f, 0.0f, 1.0f};
  auto* weights = eye->AddComponent<VolumeStateWeights>();
  weights->animator = anim;
  weights->volume = volume;
  weights->curves = {
      {"default", {{0.0f, 0.0f}}},
      {"damage", {{0.0f, 1.0f}, {0.35f, 0.0f}}},
      {"criticalDamage", {{0.0f, 1.0f}, {0.35f, 0.6f}}},
  };
  p->camAnimator = anim;
  p->volume = volume;
}

// What a blow tells the player at once: the hit marker over the crosshair, the points floating up
// by the counter, the red arcs round the crosshair on the side a bite came from, and the notice and
// sound of a purchase refused for want of points.
void BuildBlowFeedback(Engine& e, PlayerRig& rig) {
  Transform* hud = &rig.canvas->transform;
  Player* p = rig.player;
  GameObject* markerObj = e.CreateGameObject("HitMarker", hud);
  Place(markerObj, {0.5f, 0.5f}, {0, 0}, {44, 44})->SetPivot({0.5f, 0.5f});
  auto* markerImg = markerObj->AddComponent<Image>();
  markerImg->sprite = "hitmarker";
  markerImg->SetRaycastTarget(false);
  auto* marker = rig.body->AddComponent<HitMarker>();
  marker->marker = markerImg;

  auto* floats = rig.body->AddComponent<PointsFloat>();
  floats->player = p;
  // Beside the counter, left of the buttons below it, rising to the counter's height.
  floats->origin = {-310, -100};
  for (std::size_t i = 0; i < PointsFloat::kSlots; ++i) {
    Text* t = MakeText(e, hud, "PointsGained", {1, 1}, floats->origin, {160, 40}, 30, TextAnchor::UpperRight,
                       Color{1.0f, 0.85f, 0.2f, 1});
    floats->slots[i] = t;
  }

  auto* arrows = rig.body->AddComponent<DamageDirection>();
  for (std::size_t i = 0; i < DamageDirection::kArcs; ++i) {
    GameObject* arc = e.CreateGameObject("DamageArc", hud);
    Place(arc, {0.5f, 0.5f}, {0, 0}, {420, 420})->SetPivot({0.5f, 0.5f});
    auto* img = arc->AddComponent<Image>();
    img->sprite = "arc" + std::to_string(i);
    img->color = Color{0.9f, 0.05f, 0.03f, 0.0f};
    img->SetRaycastTarget(false);
    arc->SetActive(false);
    arrows->arcs[i] = img;
  }

  auto* refusal = rig.body->AddComponent<PurchaseRefusal>();
  refusal->source = p->audios.get();
  // Two low buzzes, the second lower: "no".
  refusal->clip = SoundSynth::Kept("refused", [] {
    SoundSynth s = SoundSynth::Tone(150.0f, 0.09f, SoundSynth::Wave::Square, 0.5f);
    s.Append(SoundSynth::Silence(0.04f)).Append(SoundSynth::Tone(110.0f, 0.16f, SoundSynth::Wave::Square, 0.5f));
    s.LowPass(1400.0f).Envelope({0.005f, 0.05f, 0.8f, 0.05f}).Normalize(0.6f);
    return s;
  });
  refusal->text = MakeText(e, hud, "NotEnoughPoints", {0.5f, 0}, {0, 366}, {500, 44}, 32, TextAnchor::MiddleCenter,
                           Color{1.0f, 0.3f, 0.25f, 1});
  refusal->text->gameObject->SetActive(false);
}

// The insta-kill's skull "SkullImage" on the HUD: invisible (scale 0) until its clip runs. The clip
// pops it in, pulses it for the 28 s and blinks it out over the last four.
void BuildPowerUpIcon(Engine& e, Transform* hud) {
  GameObject* icon = e.CreateGameObject("SkullImage", hud);
  Place(icon, {0.5f, 1.0f}, {0, -24}, {110, 110});
  auto* img = icon->AddComponent<Image>();
  img->sprite = "skull";
  img->color = Color{0.95f, 0.93f, 0.85f, 0.95f};
  img->SetRaycastTarget(false);
  icon->transform.SetLocalScale({0, 0, 0});
  auto clip = std::make_shared<AnimationClip>("InstaKillImage", 28.0f, false);
  clip->ScaleKey("", 0.0f, {0, 0, 0}).ScaleKey("", 0.25f, {1.3f, 1.3f, 1}).ScaleKey("", 0.5f, {1, 1, 1});
  for (float t = 1.0f; t < 24.0f; t += 1.0f) clip->ScaleKey("", t, {1.12f, 1.12f, 1}).ScaleKey("", t + 0.5f, {1, 1, 1});
  for (float t = 24.0f; t < 28.0f; t += 0.5f)
    clip->ScaleKey("", t, {1, 1, 1}).ScaleKey("", t + 0.24f, {1, 1, 1}).ScaleKey("", t + 0.25f, {0, 0, 0}).ScaleKey(
        "", t + 0.49f, {0, 0, 0});
  clip->ScaleKey("", 28.0f, {0, 0, 0});
  auto* anim = icon->AddComponent<Animation>();
  anim->clip = clip;
  anim->clips = {clip};
  icon->AddComponent<PowerUpImageScript>();
}

// The revival offer on the death camera template: the copy shows it while the offer is open, in slow
// motion, its bar running down with the offer.
GameObject* BuildAdOffer(Engine& e, GameObject* cam, death_cam* dc) {
  GameObject* canvasObject = e.CreateGameObject("AdOfferCanvas", &cam->transform);
  auto* cv = canvasObject->AddComponent<Canvas>();
  cv->sortingOrder = 20;
  cv->scaleWithScreenSize = true;
  cv->referenceResolution = {1280, 720};
  cv->matchWidthOrHeight = 0.5f;
  canvasObject->AddComponent<UIRect>()->Stretch();
  GameObject* panel = e.CreateGameObject("AdPanel", &canvasObject->transform);
  Place(panel, {0.5f, 0.5f}, {0, 0}, {600, 350});
  panel->AddComponent<Image>()->color = Color{0.04f, 0.05f, 0.08f, 0.88f};
  // The offer takes a click: a mouse held for looking is let go.
  panel->AddComponent<CursorWanted>();
  MakeText(e, &panel->transform, "Title", {0.5f, 1.0f}, {0, -24}, {560, 60}, 40, TextAnchor::MiddleCenter,
           Color{0.95f, 0.85f, 0.3f, 1})
      ->text = "Second chance";
  MakeText(e, &panel->transform, "Body", {0.5f, 1.0f}, {0, -90}, {560, 50}, 26, TextAnchor::MiddleCenter)->text =
      "Watch an advert to come back to life";
  GameObject* track = e.CreateGameObject("OfferTime", &panel->transform);
  Place(track, {0.5f, 1.0f}, {0, -150}, {420, 14});
  track->AddComponent<Image>()->color = Color{1, 1, 1, 0.15f};
  GameObject* fill = e.CreateGameObject("OfferTimeLeft", &track->transform);
  UIRect* fillRect = Place(fill, {0.0f, 0.5f}, {0, 0}, {420, 14});
  fill->AddComponent<Image>()->color = Color{0.95f, 0.85f, 0.3f, 0.9f};
  auto* offer = panel->AddComponent<AdOfferPanel>();
  offer->cam = dc;
  offer->bar = fillRect;
  offer->width = 420.0f;
  auto button = [&](const char* name, const char* label, float x, Color color, const char* op) {
    GameObject* go = e.CreateGameObject(name, &panel->transform);
    Place(go, {0.5f, 0.0f}, {x, 70}, {240, 80});
    auto* img = go->AddComponent<Image>();
    img->sprite = "button";
    img->color = color;
    auto* b = go->AddComponent<Button>();
    Bind(b->onClick, dc, op, e);
    GameObject* l = e.CreateGameObject("Label", &go->transform);
    l->AddComponent<UIRect>()->Stretch();
    auto* t = l->AddComponent<Text>();
    t->text = label;
    t->fontSize = 28;
    t->alignment = TextAnchor::MiddleCenter;
  };
  button("AdReviveButton", "WATCH AD", -135, Color{0.2f, 0.6f, 0.3f, 0.95f}, "GiveAChance");
  button("AdGiveUpButton", "GIVE UP", 135, Color{0.5f, 0.15f, 0.12f, 0.95f}, "GiveUp");
  Text* hint = MakeText(e, &panel->transform, "KeysHint", {0.5f, 0.0f}, {0, 18}, {560, 30}, 20,
                        TextAnchor::MiddleCenter, Color{0.75f, 0.75f, 0.8f, 1});
  hint->text = "Keyboard: Enter watches, Esc gives up";
  // The keys' hint is for keyboards: a touch screen does not show it.
  panel->AddComponent<KeyListShown>()->keys = hint->gameObject;
  panel->SetActive(false);
  AddPadFocus(e, canvasObject);
  return panel;
}

// Under the statistics panel of a permanent death: the round reached, the time survived and the way
// back to the menu. On the death camera template, like the offer.
void BuildGameOverCard(Engine& e, GameObject* cam, death_cam* dc) {
  GameObject* canvasObject = e.CreateGameObject("GameOverCanvas", &cam->transform);
  auto* cv = canvasObject->AddComponent<Canvas>();
  cv->sortingOrder = 11;  // just above the statistics canvas, whose panel it continues
  cv->scaleWithScreenSize = true;
  cv->referenceResolution = {1280, 720};
  cv->matchShorterSide = true;
  canvasObject->AddComponent<UIRect>()->Stretch();
  GameObject* card = e.CreateGameObject("GameOverCard", &canvasObject->transform);
  card->AddComponent<UIRect>()->Stretch();
  card->AddComponent<CursorWanted>();
  GameObject* rows = e.CreateGameObject("Figures", &card->transform);
  Place(rows, {0.5f, 0.5f}, {0, -195}, {520, 100});
  auto* bg = rows->AddComponent<Image>();
  bg->color = Color{0.05f, 0.02f, 0.02f, 0.78f};
  bg->SetRaycastTarget(false);
  auto* over = canvasObject->AddComponent<GameOverCard>();
  over->cam = dc;
  over->card = card;
  const char* labels[] = {"Round reached", "Time survived"};
  for (int i = 0; i < 2; ++i) {
    const float y = 22.0f - 44.0f * static_cast<float>(i);
    MakeText(e, &rows->transform, "Label", {0.5f, 0.5f}, {-90, y}, {300, 44}, 28, TextAnchor::MiddleLeft)->text =
        labels[i];
    Text* value = MakeText(e, &rows->transform, "Value", {0.5f, 0.5f}, {150, y}, {200, 44}, 30,
                           TextAnchor::MiddleRight);
    (i == 0 ? over->roundText : over->timeText) = value;
  }
  GameObject* menu = e.CreateGameObject("MainMenuButton", &card->transform);
  // A finger-sized button under the figures, clear of them and of the screen's edge.
  Place(menu, {0.5f, 0.5f}, {0, -301}, {300, ui::kRowHeight});
  auto* img = menu->AddComponent<Image>();
  img->sprite = "button";
  img->color = ui::kButton;
  auto* b = menu->AddComponent<Button>();
  Bind(b->onClick, dc, "Menu", e);
  GameObject* l = e.CreateGameObject("Label", &menu->transform);
  l->AddComponent<UIRect>()->Stretch();
  auto* t = l->AddComponent<Text>();
  t->text = "Main menu";
  t->fontSize = 32;
  t->alignment = TextAnchor::MiddleCenter;
  card->SetActive(false);
}

// The statistics panel and the reviving text live on a canvas of their own: the death camera hides
// the HUD canvas "Canvas" and shows the panel. The death camera template copies in at the death.
void BuildDeathScreens(Engine& e, PlayerRig& rig, Vector3 start) {
  Player* p = rig.player;
  GameObject* stats = e.CreateGameObject("StatsCanvas");
  auto* cv = stats->AddComponent<Canvas>();
  cv->sortingOrder = 10;
  cv->scaleWithScreenSize = true;
  cv->referenceResolution = {1280, 720};
  cv->matchShorterSide = true;
  stats->AddComponent<UIRect>()->Stretch();
  GameObject* panel = e.CreateGameObject("StatsPanel", &stats->transform);
  Place(panel, {0.5f, 0.5f}, {0, 0}, {520, 290});
  auto* bg = panel->AddComponent<Image>();
  bg->color = Color{0.05f, 0.02f, 0.02f, 0.78f};
  bg->SetRaycastTarget(false);  // shown in play too: it must not swallow touches meant for the HUD
  const char* labels[] = {"", "Total points", "Kills", "Headshots"};
  for (int i = 0; i < 4; ++i) {
    float y = 95.0f - 60.0f * static_cast<float>(i);
    if (i > 0)
      MakeText(e, &panel->transform, "Label", {0.5f, 0.5f}, {-90, y}, {300, 50}, 30, TextAnchor::MiddleLeft)->text =
          labels[i];
    p->text[i] = MakeText(e, &panel->transform, "Value", {0.5f, 0.5f}, {i == 0 ? 0.0f : 150.0f, y}, {200, 50},
                          i == 0 ? 40 : 32, i == 0 ? TextAnchor::MiddleCenter : TextAnchor::MiddleRight,
                          i == 0 ? Color{0.85f, 0.1f, 0.1f, 1} : Color::white());
  }
  panel->SetActive(false);
  p->panel = panel;
  // Between the frame counter at the top and the statistics panel, clear of both and on one line:
  // the no-connection message shows over the panel of a permanent death.
  p->revivingText = MakeText(e, &stats->transform, "RevivingText", {0.5f, 0.5f}, {0, 184}, {900, 36}, 36,
                             TextAnchor::MiddleCenter, Color{0.3f, 0.9f, 0.4f, 1});
  p->revivingText->gameObject->SetActive(false);
  // The reviving text comes up with an accepted advert: the game is back at normal speed 0.2 s later.
  p->revivingText->gameObject->AddComponent<ContinueGameAfterAd>();

  GameObject* cam = e.CreateTemplate("DeathCam");
  cam->SetTag("MainCamera");
  auto* c = cam->AddComponent<Camera>();
  c->fieldOfView = 65.0f;
  c->farClipPlane = 400.0f;
  auto* dc = cam->AddComponent<death_cam>();
  dc->audioSource = cam->AddComponent<AudioSource>();
  dc->clip = SoundSynth::Kept("dead", [&] {
    return SoundSynth::Sweep(220.0f, 55.0f, 2.5f, SoundSynth::Wave::Saw, 0.6f)
        .LowPass(900.0f)
        .Envelope({0.05f, 0.4f, 0.6f, 1.2f});
  });
  dc->adPanel = BuildAdOffer(e, cam, dc);
  BuildGameOverCard(e, cam, dc);
  p->dcam = cam;
  // The flight after a permanent death starts high above the start, heading west.
  p->vectorForDeadCam = start + Vector3{16.0f, 9.0f, 0.0f};
}

// What the rig's parts are built with and hand on to the parts after them.
struct RigBuild {
  GameObject* canvas = nullptr;
  GameObject* eventSystem = nullptr;
  GameObject* texts = nullptr;
  Transform* hud = nullptr;
  Transform* tc = nullptr;  // the touch controls
  Image* cross = nullptr;
  AudioSource* playerSource = nullptr;
  GameObject* eye = nullptr;
  GameObject* kick = nullptr;
  GameObject* camObj = nullptr;
  GameObject* pose = nullptr;
  GameObject* bobber = nullptr;
  HeadBob* bob = nullptr;
  GrenadeScript* grenades = nullptr;
};

// The HUD canvas comes first, so the player record can point at its texts.
void RigHud(Engine& e, PlayerRig& rig, RigBuild& b) {
  b.canvas = e.CreateGameObject("Canvas");
  rig.canvas = b.canvas;
  auto* cv = b.canvas->AddComponent<Canvas>();
  cv->scaleWithScreenSize = true;
  cv->referenceResolution = {1280, 720};
  // Canvas units follow the screen's shorter side (720 units), and every control hangs from a corner
  // inside half of that side: the two bottom clusters never meet, upright or wide.
  cv->matchShorterSide = true;
  b.canvas->AddComponent<UIRect>()->Stretch();
  b.eventSystem = e.CreateGameObject("EventSystem");
  b.eventSystem->AddComponent<EventSystem>();
  b.hud = &b.canvas->transform;
  b.texts = e.CreateGameObject("Texts", b.hud);
  b.texts->AddComponent<UIRect>()->Stretch();
  Transform* tx = &b.texts->transform;
  rig.hud.health = MakeText(e, tx, "Health", {0, 0}, {40, 40}, {220, 60}, 44, TextAnchor::LowerLeft);
  rig.hud.points = MakeText(e, tx, "Points", {1, 1}, {-40, -30}, {260, 50}, 36, TextAnchor::UpperRight,
                            Color{1.0f, 0.85f, 0.2f, 1});
  rig.hud.magazine = MakeText(e, tx, "Magazine", {1, 0}, {-120, 40}, {120, 60}, 44, TextAnchor::LowerRight);
  rig.hud.reserve = MakeText(e, tx, "Reserve", {1, 0}, {-40, 44}, {80, 40}, 28, TextAnchor::LowerRight,
                             Color{0.8f, 0.8f, 0.8f, 1});
  rig.hud.round = MakeText(e, tx, "Round", {0, 1}, {40, -24}, {200, 80}, 64, TextAnchor::UpperLeft,
                           Color{0.75f, 0.05f, 0.05f, 1});
  rig.hud.zombiesLeft = MakeText(e, tx, "ZombiesLeft", {0, 1}, {40, -104}, {270, 40}, 26, TextAnchor::UpperLeft);
  GameObject* crossObj = e.CreateGameObject("Crosshair", b.hud);
  Place(crossObj, {0.5f, 0.5f}, {0, 0}, {28, 28});
  b.cross = crossObj->AddComponent<Image>();
  b.cross->sprite = "crosshair";
  b.cross->SetRaycastTarget(false);
  BuildPowerUpIcon(e, b.hud);
}

// The body: controller, input holder, movement, look.
void RigBody(Engine& e, PlayerRig& rig, RigBuild& b, Vector3 position, float yawDegrees) {
  rig.body = e.CreateGameObject("Player");
  rig.body->SetTag("Player");
  rig.body->SetLayer(Layers::Player);
  rig.body->transform.SetPosition(position);
  rig.body->transform.SetRotation(Quaternion::Euler(0, yawDegrees, 0));
  rig.controller = rig.body->AddComponent<CharacterController>();
  rig.controller->SetHeight(1.8f);
  rig.controller->SetRadius(0.35f);
  rig.controller->SetCenter({0, 0.9f, 0});
  rig.input = rig.body->AddComponent<MovementInput>();
  auto* pin = rig.body->AddComponent<PlayerInput>();
  pin->movement = rig.input;
  rig.body->AddComponent<InputSetup>();
  rig.movement = rig.body->AddComponent<FirstPersonController>();
  rig.movement->GroundLayers = Layers::Mask(Layers::Default);
  rig.look = rig.body->AddComponent<FirstPersonController2>();
  rig.look->hipcameraSensitivity = 9.0f;
  b.playerSource = rig.body->AddComponent<AudioSource>();
}

// The view chain and its cameras. The head bob swings the camera about its local zero, so the eye
// height lives on a parent. Each effect that turns the view owns one link of the chain, so they add
// up instead of overwriting each other: the hurt jolt animates "Eye", the gun's recoil kicks
// "ViewKick", the blast shake moves "ViewShake", and the look pitches the camera itself.
void RigView(Engine& e, PlayerRig& rig, RigBuild& b) {
  b.eye = e.CreateGameObject("Eye", &rig.body->transform);
  b.eye->transform.SetLocalPosition({0, 1.6f, 0});
  b.kick = e.CreateGameObject("ViewKick", &b.eye->transform);
  GameObject* shake = e.CreateGameObject("ViewShake", &b.kick->transform);
  shake->AddComponent<ViewShake>();
  rig.viewShake = shake;
  b.camObj = e.CreateGameObject("PlayerCamera", &shake->transform);
  b.camObj->SetTag("MainCamera");
  rig.camera = b.camObj->AddComponent<Camera>();
  rig.camera->fieldOfView = 65.0f;
  rig.camera->farClipPlane = 400.0f;
  rig.camera->minFovAspect = 1.0f;  // upright screens see as wide as a square one
  rig.camera->cullingMask = Layers::AllMask & ~Layers::Mask(Layers::Weapon);
  rig.look->cameraTransform = b.camObj;
  // The gun is drawn only by its own camera, after a depth clear, so it never sinks into a wall.
  GameObject* weaponCamObj = e.CreateGameObject("WeaponCamera", &b.camObj->transform);
  weaponCamObj->SetLayer(Layers::Weapon);
  rig.weaponCamera = weaponCamObj->AddComponent<Camera>();
  rig.weaponCamera->fieldOfView = 50.0f;
  // The gun hangs off to the right: below 4:3 the view widens so it stays in the picture.
  rig.weaponCamera->minFovAspect = 4.0f / 3.0f;
  rig.weaponCamera->depth = 1;
  rig.weaponCamera->nearClipPlane = 0.01f;
  rig.weaponCamera->farClipPlane = 10.0f;
  rig.weaponCamera->clearFlags = CameraClearFlags::Depth;
  rig.weaponCamera->cullingMask = Layers::Mask(Layers::Weapon);
}

// The weapon holder and its two guns.
void RigGuns(Engine& e, PlayerRig& rig, RigBuild& b) {
  GameObject* holder = e.CreateGameObject("WeaponHolder", &rig.weaponCamera->gameObject->transform);
  holder->SetLayer(Layers::Weapon);
  auto* index = holder->AddComponent<weaponIndex>();
  // The sway turns the holder, the sprint pose animates a child of it and the walking bob a
  // grandchild, so the three add up and none overwrites another.
  auto* sway = holder->AddComponent<WeaponSway>();
  sway->fps = rig.look;
  sway->smooth = 8.0f;
  sway->swayMultiplier = 60.0f;
  b.pose = e.CreateGameObject("SprintPose", &holder->transform);
  b.pose->SetLayer(Layers::Weapon);
  b.bobber = e.CreateGameObject("WeaponBob", &b.pose->transform);
  b.bobber->SetLayer(Layers::Weapon);
  auto* gunBob = b.bobber->AddComponent<BobScript>();
  gunBob->fps = rig.movement;
  gunBob->bobExaggeration = 6.0f;
  gunBob->multiplier = {1.5f, 1.0f, 1.5f};

  GunDesign pistol;
  pistol.name = "M1911";
  pistol.type = Shooter::Semiauto;
  pistol.balas = 8;
  pistol.reserva = 64;
  pistol.damage = 50.0f;
  pistol.fireRate = 0.12f;
  pistol.dispersionDeCadera = 0.015f;
  pistol.reloadLength = 1.5f;
  pistol.reloadAt = 1.2f;
  pistol.size = {0.045f, 0.09f, 0.2f};
  GunDesign rifle;
  rifle.name = "AK47";
  rifle.type = Shooter::Auto;
  rifle.balas = 30;
  rifle.reserva = 180;
  rifle.damage = 38.0f;
  rifle.fireRate = 0.1f;
  rifle.dispersionDeCadera = 0.03f;
  rifle.reloadLength = 2.2f;
  rifle.reloadAt = 1.8f;
  rifle.size = {0.07f, 0.12f, 0.7f};
  rig.pistol = MakeGun(e, &b.bobber->transform, pistol);
  rig.rifle = MakeGun(e, &b.bobber->transform, rifle);
  for (Shooter* s : {rig.pistol, rig.rifle}) {
    s->recoil->cam = b.kick;
    s->recoil->cameraRecoil = 0.2f;
  }
  index->shooters = {rig.pistol, rig.rifle};

  rig.weapons = rig.body->AddComponent<WeaponController>();
  rig.weapons->arma1 = rig.pistol;
  rig.weapons->arma2 = rig.rifle;
  b.grenades = rig.body->AddComponent<GrenadeScript>();
  rig.weapons->gs = b.grenades;
  rig.body->AddComponent<knife>();
  rig.body->AddComponent<DesktopControls>();
}

// Every touch control hangs from one object, which hides while the keyboard or a pad is in use.
void RigTouchControls(Engine& e, PlayerRig& rig, RigBuild& b) {
  GameObject* touch = e.CreateGameObject("TouchControls", b.hud);
  touch->AddComponent<UIRect>()->Stretch();
  rig.touchControls = touch;
  b.canvas->AddComponent<TouchHud>()->controls = touch;
  b.canvas->AddComponent<PromptKeys>()->action = controls::kUse;
  b.tc = &touch->transform;

  // The move joystick carries the head bob; the sprint control drives the sprint state.
  GameObject* stick = e.CreateGameObject("MoveJoystick", b.tc);
  auto* stickRect = Place(stick, {0, 0}, {150, 230}, {200, 200});
  stickRect->SetPivot({0.5f, 0.5f});  // the deflection is measured from the stick's centre
  auto* stickImg = stick->AddComponent<Image>();
  stickImg->sprite = "joystick";
  stickImg->color = Color{1, 1, 1, 0.3f};
  GameObject* knob = e.CreateGameObject("Knob", &stick->transform);
  auto* knobRect = Place(knob, {0.5f, 0.5f}, {0, 0}, {90, 90});
  auto* knobImg = knob->AddComponent<Image>();
  knobImg->sprite = "circle";
  knobImg->color = Color{1, 1, 1, 0.5f};
  knobImg->SetRaycastTarget(false);
  rig.joystick = stick->AddComponent<OnScreenJoystick>();
  rig.joystick->containerRect = stickRect;
  rig.joystick->handleRect = knobRect;
  rig.joystick->output = rig.input;
  b.bob = stick->AddComponent<HeadBob>();
  b.bob->playerCamera = b.camObj;
  b.bob->bobSpeed = 3.0f;
  rig.run = rig.body->AddComponent<RunDetect>();
  rig.run->headBob = b.bob;
  // The arms' sprint pose moves both guns together, below the sway.
  rig.run->anim = b.pose->AddComponent<Animator>(MakeSprintController());
}

// The guns' links to the HUD and the body, then the player record and its screens.
void RigRecord(Engine& e, PlayerRig& rig, RigBuild& b, Vector3 position) {
  for (Shooter* s : {rig.pistol, rig.rifle}) {
    s->balasTexto = rig.hud.magazine;
    s->balasTextoReserva = rig.hud.reserve;
    s->crossHairImage = b.cross;
    s->weaponController = rig.weapons;
    s->rd = rig.run;
    s->fps = rig.movement;
    s->fpc = rig.look;
    s->CamaraDelArma = rig.weaponCamera;
    s->cameraFOV = rig.camera;
    s->hb = b.bob;
  }

  rig.player = rig.body->AddComponent<Player>();
  Player* p = rig.player;
  p->fps = rig.input;
  p->fps2 = rig.look;
  p->grenadeScript = b.grenades;
  p->knife = rig.body->GetComponent<knife>();
  p->weapon = rig.weapons;
  p->texts = b.texts;
  p->vt = rig.hud.health;
  p->tp = rig.hud.points;
  p->audios = b.playerSource;
  p->eventSystem = b.eventSystem;
  p->points = 500;
  // The advert revival is offered only in scenes with an advertising controller ("ad"): they turn it on.
  p->hasAdChance = false;
  BuildDeathScreens(e, rig, position);
  BuildHitFeedback(b.eye, p);
  BuildBlowFeedback(e, rig);
  GameObject* marker = e.CreateGameObject("PlayerRespawn");
  marker->transform.SetPosition(position);
  p->transform = marker;
}

// On-screen controls on the right, bound to the weapon slots' operations.
void RigButtons(Engine& e, PlayerRig& rig, RigBuild& b) {
  WeaponController* w = rig.weapons;
  Button* fire = MakeButton(e, b.tc, "FireButton", "FIRE", {1, 0}, {-40, 120}, {150, 150});
  Bind(fire->onPress, w, "AutoShootOn", e);
  Bind(fire->onRelease, w, "AutoShootOff", e);
  Button* aimShoot = MakeButton(e, b.tc, "AimShootButton", "ADS+", {1, 0}, {-210, 245}, {110, 110});
  Bind(aimShoot->onPress, w, "AutoAimAndShootOn", e);
  Bind(aimShoot->onRelease, w, "AutoAimAndShootOff", e);
  Button* aim = MakeButton(e, b.tc, "AimButton", "AIM", {1, 0}, {-210, 120}, {100, 100});
  Bind(aim->onClick, w, "aimButton", e);
  Button* reload = MakeButton(e, b.tc, "ReloadButton", "R", {1, 0}, {-50, 288}, {104, 104});
  Bind(reload->onClick, w, "reload", e);
  Button* sw = MakeButton(e, b.tc, "SwitchButton", "SWAP", {1, 1}, {-40, -90}, {120, 100});
  Bind(sw->onClick, w, "SwitchButton", e);
  // Held to look at the statistics panel, like the scoreboard key on the desktop.
  Button* stats = MakeButton(e, b.tc, "StatsButton", "STATS", {1, 1}, {-180, -90}, {120, 100});
  Bind(stats->onPress, rig.player, "ShowStats", e);
  Bind(stats->onRelease, rig.player, "HideStats", e);
  // The sprint control holds the input holder's sprint flag; the same press and release switch the
  // sprint state that the guns and the head bob read.
  Button* sprint = MakeButton(e, b.tc, "SprintButton", "RUN", {0, 0}, {256, 350}, {104, 104});
  sprint->gameObject->AddComponent<OnScreenSprintButton>()->output = rig.input;
  Bind(sprint->onPress, rig.run, "Run", e);
  Bind(sprint->onRelease, rig.run, "Stop", e);
}

// Aim assist on the body, its cone along the view; the indicator is the crosshair.
void RigAimAssist(PlayerRig& rig, RigBuild& b) {
  auto* aimbot = rig.body->AddComponent<Aimbot>();
  aimbot->player = rig.body;
  aimbot->fovStartPoint = b.camObj;
  aimbot->image = b.cross;
  aimbot->lookSpeed = 90;
  aimbot->maxAngle = 8.0f;
  aimbot->distanceAim = 12.0f;
  // Zombies beyond this count too; no map is this large, so only the near ones pull.
  aimbot->distanceCheck = 1000.0f;
}

// The knife and the grenades: the hand models and templates, then their buttons and the stock.
void RigKnifeAndGrenades(Engine& e, PlayerRig& rig, RigBuild& b) {
  BuildKnifeAndGrenades(e, rig);
  Button* stab = MakeButton(e, b.tc, "KnifeButton", "KNIFE", {0, 0}, {24, 350}, {104, 104});
  Bind(stab->onClick, rig.player->knife.get(), "Usar", e);
  Button* grenade = MakeButton(e, b.tc, "GrenadeButton", "GREN", {0, 0}, {140, 350}, {104, 104});
  Bind(grenade->onClick, b.grenades, "Grenades", e);
  Button* toss = MakeButton(e, b.tc, "ThrowButton", "THROW", {1, 0}, {-40, 406}, {104, 104});
  Bind(toss->onPress, b.grenades, "activate", e);
  Bind(toss->onRelease, b.grenades, "launch", e);
  b.grenades->grenadeButton = grenade->gameObject;
  rig.hud.grenades = MakeText(e, grenade->transform, "Stock", {1, 1}, {8, 8}, {40, 32}, 26, TextAnchor::UpperRight,
                              Color{0.9f, 0.95f, 0.6f, 1});
  b.grenades->text = rig.hud.grenades;
  // With the touch controls hidden (keys, a pad) the stock shows above the ammunition.
  Text* standIn = MakeText(e, &b.texts->transform, "GrenadeStock", {1, 0}, {-40, 104}, {260, 36}, 26, TextAnchor::LowerRight,
                           Color{0.9f, 0.95f, 0.6f, 1});
  standIn->gameObject->SetActive(false);
  b.canvas->GetComponent<TouchHud>()->standIns.push_back({rig.hud.grenades, standIn, "Grenades: "});
  rig.knife = rig.player->knife.get();
  rig.grenades = b.grenades;
}

}  // namespace

PlayerRig BuildPlayer(Engine& e, Vector3 position, float yawDegrees) {
  PlayerRig rig;
  RigBuild b;
  RigHud(e, rig, b);
  RigBody(e, rig, b, position, yawDegrees);
  RigView(e, rig, b);
  RigGuns(e, rig, b);
  RigTouchControls(e, rig, b);
  RigRecord(e, rig, b, position);
  RigButtons(e, rig, b);
  RigAimAssist(rig, b);
  RigKnifeAndGrenades(e, rig, b);
  rig.pause = BuildPauseMenu(e, rig);
  return rig;
}

}  // namespace scenes

/*
 * Builds a complete quest in code: four rocks to take, four slots to place them in, a guarded
 * sphere, a pedestal with a ritual animation, a gift, and the HUD texts and buttons for them.
 * BuildQuest makes the shared materials and sounds, then runs the QuestBuild steps, which pass
 * pieces to one another through a single QuestObjects. Hud has to run first, because the later
 * steps copy its text and icon pointers into the quest scripts. Each interactive piece pairs a
 * trigger volume holding a script with a hidden button; a click runs the script's operation, and a
 * listener added afterwards plays a sound if the script's state shows success.
 */
#include "scenes/common/Quest.h"

#include <cmath>
#include <memory>
#include <string>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PromptKeys.h"
#include "platform/ui/UIRect.h"
#include "player/DesktopControls.h"
#include "quest/DoNotTouch.h"
#include "quest/FindRocks.h"
#include "quest/GrabSphere.h"
#include "quest/PutTheRock.h"
#include "quest/PutTheSphere.h"
#include "quest/messageGift.h"
#include "scenes/common/PlayerRig.h"
#include "scenes/common/UiKit.h"
#include "scenes/common/Primitives.h"

using namespace platform;

namespace scenes {

namespace {

// One set of materials serves the whole quest, so the rocks to take and the rocks shown in the
// slots look alike, as do the sphere on the plinth and the orb on the pedestal.
struct Looks {
  MaterialPtr stone, darkStone, rune, orb, gold, giftBox, ribbon;
};

Looks MakeLooks() {
  Looks l;
  l.stone = Material::Make("quest rock", {0.46f, 0.40f, 0.36f, 1}, TextureKind::Noise, 4.0f);
  l.stone->textureContrast = 0.35f;
  // The rocks glow faintly so a player reads them as something to take, not rubble.
  l.stone->emission = {0.10f, 0.05f, 0.16f, 1};
  l.darkStone = Material::Make("quest plinth", {0.22f, 0.21f, 0.24f, 1}, TextureKind::Noise, 2.0f);
  l.darkStone->textureContrast = 0.2f;
  l.rune = Material::Make("quest rune", {0.55f, 0.25f, 0.85f, 1});
  l.rune->emission = {0.5f, 0.2f, 0.9f, 1};
  // Unlit, so the runes keep their colour however dark the spot is.
  l.rune->unlit = true;
  l.orb = Material::Make("quest orb", {0.35f, 0.75f, 1.0f, 1});
  l.orb->emission = {0.3f, 0.8f, 1.2f, 1};
  l.orb->smoothness = 0.95f;
  l.gold = Material::Make("quest gold", {0.85f, 0.68f, 0.25f, 1});
  l.gold->smoothness = 0.7f;
  l.giftBox = Material::Make("gift box", {0.75f, 0.12f, 0.14f, 1});
  l.ribbon = Material::Make("gift ribbon", {0.95f, 0.85f, 0.3f, 1});
  l.ribbon->emission = {0.3f, 0.25f, 0.05f, 1};
  return l;
}

using ui::Place;

// The text is left blank and its object inactive; whoever shows it must fill it and activate it.
// Alignment is centred unless the caller changes it afterwards, as Hud does for the counter.
Text* HudText(Engine& e, Transform* canvas, const char* name, Vector2 anchor, Vector2 pos, Vector2 size, int font,
              Color color) {
  GameObject* go = e.CreateGameObject(name, canvas);
  Place(go, anchor, pos, size);
  auto* t = go->AddComponent<Text>();
  t->fontSize = font;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = color;
  go->SetActive(false);
  return t;
}

// Every quest button sits in one spot above the fire cluster: only one piece offers at a time.
Button* QuestButton(Engine& e, Transform* canvas, const std::string& name, const char* label, Component* target,
                    const char* op, QuestObjects& out) {
  // Anchored to the bottom right corner, 300 units in and 420 up. The spot is shared, so two
  // active quest buttons would cover each other.
  GameObject* go = e.CreateGameObject(name, canvas);
  Place(go, {1, 0}, {-300, 420}, {150, 80});
  auto* img = go->AddComponent<Image>();
  img->sprite = "rounded";
  img->color = Color{0.55f, 0.3f, 0.85f, 0.6f};
  auto* b = go->AddComponent<Button>();
  GameObject* l = e.CreateGameObject("Label", &go->transform);
  l->AddComponent<UIRect>()->Stretch();
  auto* t = l->AddComponent<Text>();
  t->text = label;
  t->fontSize = 24;
  t->alignment = TextAnchor::MiddleCenter;
  // The operation is bound by its name as a string, so renaming a script's method means changing
  // the string here too; the compiler will not notice. If nothing is bound, the button is still
  // built and returned, but a click runs no script operation.
  BoundOperation bound = BindOperation(target, op, e.log);
  if (bound.target) b->onClick.push_back(bound);
  go->SetActive(false);
  // BuildQuest hands this list to the desktop controls, so a quest button created without this
  // helper would miss the use key.
  out.buttons.push_back(b);
  return b;
}

// A trigger volume on its own object: shots and the navigation surface pass through it.
GameObject* Volume(Engine& e, Transform* parent, const std::string& name, Vector3 at, Vector3 center, Vector3 size,
                   BoxCollider** box) {
  // The object stands at the world position given, while center shifts the box relative to it. A
  // rock's volume, with center height 1.0 and size 2.2, reaches from 0.1 below its spot to 2.1
  // above. The box argument may be null when the caller has no use for the collider.
  GameObject* go = e.CreateGameObject(name, parent);
  go->SetLayer(Layers::IgnoreRaycast);
  go->transform.SetPosition(at);
  auto* b = go->AddComponent<BoxCollider>();
  b->SetIsTrigger(true);
  b->SetCenter(center);
  b->SetSize(size);
  if (box) *box = b;
  return go;
}

// Part only draws; this adds the collider that makes the piece solid. Purely decorative pieces
// call Part directly and block nothing.
GameObject* SolidPart(Engine& e, const char* name, Transform* parent, PrimitiveType type, Vector3 pos, Vector3 scale,
                      const MaterialPtr& m) {
  GameObject* go = Part(e, name, parent, type, pos, scale, m);
  go->SetTag("Enviroment");
  auto* box = go->AddComponent<BoxCollider>();
  // The cylinder primitive is two units tall, so its box must be too. The pedestal column, scaled
  // 0.55 in height and centred at 0.55, then blocks from the ground up to 1.1.
  if (type == PrimitiveType::Cylinder) box->SetSize({1, 2, 1});
  return go;
}

// A rock: an irregular lump of two squashed spheres.
GameObject* RockModel(Engine& e, const char* name, Transform* parent, Vector3 at, const Looks& l) {
  // The origin lies at the underside of the lump, so the same model can be put on the ground or on
  // top of a slot stone without an extra offset.
  GameObject* rock = e.CreateGameObject(name, parent);
  rock->transform.SetLocalPosition(at);
  Part(e, "Lump", &rock->transform, PrimitiveType::Sphere, {0, 0.16f, 0}, {0.42f, 0.3f, 0.36f}, l.stone, {0, 20, 8});
  Part(e, "Lump", &rock->transform, PrimitiveType::Sphere, {0.09f, 0.27f, 0.04f}, {0.26f, 0.2f, 0.24f}, l.stone,
       {10, 50, 0});
  return rock;
}

struct Sounds {
  AudioClipPtr pickUp, sphere, placeRock, placeSphere, ritual, gift;
};

// Each clip is synthesised by a function passed along with a name, so every clip needs a name of
// its own.
Sounds MakeSounds() {
  using W = SoundSynth::Wave;
  Sounds s;
  s.pickUp = SoundSynth::Kept("quest_pick_up", [&] {
    return SoundSynth::Sweep(440.0f, 880.0f, 0.18f, W::Triangle).Envelope({0.005f, 0.05f, 0.5f, 0.1f}).Normalize(0.6f);
  });
  s.sphere = SoundSynth::Kept("quest_sphere_taken", [&] {
    return SoundSynth::Sweep(660.0f, 220.0f, 1.2f, W::Sine)
        .Mix(SoundSynth::Tone(110.0f, 1.2f, W::Saw, 0.3f).LowPass(500.0f))
        .Envelope({0.02f, 0.3f, 0.6f, 0.6f})
        .Normalize(0.7f);
  });
  s.placeRock = SoundSynth::Kept("quest_rock_placed", [&] {
    return SoundSynth::Noise(0.25f, 61)
        .LowPass(400.0f)
        .Mix(SoundSynth::Tone(80.0f, 0.25f, W::Sine))
        .ExpDecay(0.06f)
        .Normalize(0.8f);
  });
  s.placeSphere = SoundSynth::Kept("quest_sphere_placed", [&] {
    return SoundSynth::Tone(523.3f, 0.9f, W::Sine)
        .Mix(SoundSynth::Tone(784.0f, 0.9f, W::Sine, 0.5f), 0.12f)
        .ExpDecay(0.35f)
        .Normalize(0.6f);
  });
  // Lasts four seconds, the same as RitualClip; change the two lengths together.
  s.ritual = SoundSynth::Kept("quest_ritual", [&] {
    return SoundSynth::Sweep(55.0f, 110.0f, 4.0f, W::Saw)
        .LowPass(700.0f)
        .Mix(SoundSynth::Tone(220.0f, 4.0f, W::Sine, 0.4f).Tremolo(6.0f, 0.6f))
        .Envelope({0.6f, 0.5f, 0.8f, 1.5f})
        .Normalize(0.8f);
  });
  s.gift = SoundSynth::Kept("quest_gift", [&] {
    return SoundSynth::Tone(987.8f, 0.1f, W::Square, 0.4f)
        .Append(SoundSynth::Tone(1318.5f, 0.35f, W::Square, 0.4f))
        .Envelope({0.002f, 0.05f, 0.6f, 0.2f})
        .Normalize(0.5f);
  });
  return s;
}

// The ritual: the placed sphere rises out of the bowl and spins, the rune ring swells and turns.
std::shared_ptr<AnimationClip> RitualClip() {
  // The keys find their targets by the names "Orb" and "Ring", which must match the parts
  // RitualSite creates under the object that carries the Animation.
  auto clip = std::make_shared<AnimationClip>("RitualAnimation", 4.0f);
  // The first key repeats the orb's resting position in the bowl, so the start shows no jump. It
  // climbs to 3.2 by 2.5 seconds and then settles back to 3.0.
  clip->PositionKey("Orb", 0.0f, {0, 1.35f, 0})
      .PositionKey("Orb", 2.5f, {0, 3.2f, 0})
      .PositionKey("Orb", 4.0f, {0, 3.0f, 0});
  // A rotation key stores an orientation, not a number of turns, and 0 and 359 degrees are almost
  // the same one. The key at 180 makes the orb go all the way round instead of barely moving.
  clip->RotationKey("Orb", 0.0f, Quaternion::identity())
      .RotationKey("Orb", 2.0f, Quaternion::Euler(0, 180, 0))
      .RotationKey("Orb", 4.0f, Quaternion::Euler(0, 359, 0));
  clip->ScaleKey("Orb", 0.0f, {0.5f, 0.5f, 0.5f}).ScaleKey("Orb", 4.0f, {1.1f, 1.1f, 1.1f});
  // Grows from the tiny size the ring is built with. At a scale of 0.03 the two-unit cylinder is
  // 0.06 thick, and centred at 0.03 it lies flat on the ground.
  clip->ScaleKey("Ring", 0.0f, {0.01f, 0.01f, 0.01f}).ScaleKey("Ring", 4.0f, {5.5f, 0.03f, 5.5f});
  clip->RotationKey("Ring", 0.0f, Quaternion::identity()).RotationKey("Ring", 4.0f, Quaternion::Euler(0, 270, 0));
  return clip;
}

// What every part of the quest is built with.
struct QuestBuild {
  // The struct is filled by position in BuildQuest, so the order of these fields matters. The
  // references point at that function's locals and arguments, so a QuestBuild must not be kept
  // after it returns.
  Engine& e;
  const QuestDesign& d;
  const Looks& l;
  const Sounds& snd;
  Transform* hud;
  Transform* q;
  AudioSource* audio;
  QuestObjects& out;

  void Hud();
  void Rocks();
  void SphereShrine(Component* extraSpawner);
  void RitualSite();
  void Gift();
};

// HUD: the message across the top, the prompt under the crosshair, the counter by its icon.
void QuestBuild::Hud() {
  // One message line is shared by all four rocks. The warning sits 50 units lower, exactly one
  // line height, so both can show at once.
  out.message = HudText(e, hud, "RockText", {0.5f, 1}, {0, -150}, {900, 50}, 30, Color{0.85f, 0.7f, 1.0f, 1});
  // The slots' prompts under the crosshair, the pedestal's a line above: a player touching a slot's
  // volume and the pedestal's at once reads both. The desktop names the use key in front of each.
  for (int i = 0; i < 4; ++i)
    out.slotPrompts[static_cast<std::size_t>(i)] =
        HudText(e, hud, ("RockSlotPrompt_" + std::to_string(i + 1)).c_str(), {0.5f, 0.5f}, {0, -90}, {700, 44}, 28,
                Color::white());
  // Its centre is 46 units above the slot prompts and each line is 44 high, which leaves a gap of
  // 2 between them.
  out.pedestalPrompt = HudText(e, hud, "PedestalPrompt", {0.5f, 0.5f}, {0, -44}, {700, 44}, 28, Color::white());
  for (Text* t : out.slotPrompts) t->gameObject->SetTag(kPromptTag);
  out.pedestalPrompt->gameObject->SetTag(kPromptTag);
  out.warning = HudText(e, hud, "SphereWarning", {0.5f, 1}, {0, -200}, {900, 50}, 32, Color{1.0f, 0.3f, 0.25f, 1});
  GameObject* iconObj = e.CreateGameObject("RockIcon", hud);
  Place(iconObj, {0, 1}, {40, -150}, {44, 44});
  out.rockIcon = iconObj->AddComponent<Image>();
  out.rockIcon->sprite = "circle";
  out.rockIcon->color = Color{0.62f, 0.5f, 0.8f, 1};
  // The icon is for display, so it must not catch touches.
  out.rockIcon->SetRaycastTarget(false);
  iconObj->SetActive(false);
  out.counter = HudText(e, hud, "RockCounter", {0, 1}, {95, -150}, {90, 44}, 30, Color::white());
  out.counter->alignment = TextAnchor::MiddleLeft;
}

// The four rocks, each with its take button.
void QuestBuild::Rocks() {
  for (int i = 0; i < 4; ++i) {
    // Object names count from 1 while the arrays count from 0: "Rock_1" stands at d.rocks[0].
    const std::string n = std::to_string(i + 1);
    BoxCollider* box = nullptr;
    GameObject* vol =
        Volume(e, q, "Rock_" + n, d.rocks[static_cast<std::size_t>(i)], {0, 1.0f, 0}, {2.2f, 2.2f, 2.2f}, &box);
    auto* r = vol->AddComponent<FindRocks>();
    r->collider = box;
    r->RockText = out.message;
    r->ct = out.counter;
    r->image = out.rockIcon;
    r->rock = RockModel(e, "RockModel", &vol->transform, {}, l);
    r->GrabButton = QuestButton(e, hud, "GrabRockButton_" + n, "TAKE", r, "grabRock", out);
    // The captures copy the audio pointer and the clip instead of capturing this, because the
    // QuestBuild is gone by the time anyone clicks. The hidden rock model is the sign that the
    // take worked; the other sound listeners follow the same pattern with their own checks.
    r->GrabButton->AddListener([audio = audio, clip = snd.pickUp, r] {
      if (r->rock && !r->rock->ActiveSelf()) audio->PlayOneShot(clip);
    });
    out.rocks[static_cast<std::size_t>(i)] = r;
  }

}

// The guarded sphere on its plinth, in a ring of rune stones that marks the guard's zone.
void QuestBuild::SphereShrine(Component* extraSpawner) {
  GameObject* site = e.CreateGameObject("SphereShrine", q);
  site->transform.SetPosition(d.sphere);
  SolidPart(e, "SpherePlinth", &site->transform, PrimitiveType::Box, {0, 0.35f, 0}, {0.7f, 0.7f, 0.7f}, l.darkStone);
  for (int k = 0; k < 4; ++k) {
    // Starts at 45 degrees and steps by 90, which puts the stones on the diagonals. With guardHalf
    // 2 the radius is 1.8 and the first stone stands at about (1.27, 1.27), inside the square zone
    // whose corner is at (2, 2).
    const float a = 0.7853982f + 1.5707964f * static_cast<float>(k);
    const float r = d.guardHalf * 0.9f;
    Part(e, "GuardStone", &site->transform, PrimitiveType::Box, {std::cos(a) * r, 0.45f, std::sin(a) * r},
         {0.25f, 0.9f, 0.25f}, l.darkStone);
    Part(e, "GuardRune", &site->transform, PrimitiveType::Box, {std::cos(a) * r, 0.95f, std::sin(a) * r},
         {0.12f, 0.12f, 0.12f}, l.rune);
  }
  // The plinth's top is at 0.7 and the ball's radius is 0.25, so a centre at 0.95 rests it exactly
  // on top. It hangs under the quest root, not the shrine, and d.sphere serves here as a local
  // position; that agrees with the shrine's world position while the root stays at the origin.
  GameObject* sphere =
      Part(e, "Sphere", q, PrimitiveType::Sphere, d.sphere + Vector3{0, 0.95f, 0}, {0.5f, 0.5f, 0.5f}, l.orb);
  sphere->SetTag("Sphere");
  // A ball that shots and launched rounds throw off its plinth (the guard wakes once it leaves
  // its place); it rolls out and comes to rest, and the pick-up volume follows it.
  sphere->AddComponent<SphereCollider>();
  auto* ball = sphere->AddComponent<Rigidbody>();
  ball->mass = 3.0f;
  ball->drag = 0.4f;
  ball->angularDrag = 1.5f;
  auto* glow = sphere->AddComponent<Light>();
  glow->type = LightType::Point;
  glow->color = {0.4f, 0.8f, 1.0f, 1};
  glow->intensity = 1.2f;
  glow->range = 5.0f;
  glow->shadows = LightShadows::None;
  out.sphereModel = sphere;

  BoxCollider* guardBox = nullptr;
  // The zone is a square of twice guardHalf on each side, from the ground to 3 units up.
  GameObject* guardObj =
      Volume(e, q, "DoNotTouch", d.sphere, {0, 1.5f, 0}, {2 * d.guardHalf, 3.0f, 2 * d.guardHalf}, &guardBox);
  auto* guard = guardObj->AddComponent<DoNotTouch>();
  guard->script = guard;  // the consequence comes once; the extra spawner repeats on its own
  guard->text = out.warning;
  guard->Sphere = sphere;
  guard->spawn = extraSpawner;
  out.guard = guard;

  BoxCollider* grabBox = nullptr;
  // Centred on the ball instead of the ground, so the box reaches from 1.5 below the ball's centre
  // to 1.1 above. With the ball on the plinth that is -0.55 to 2.05 over the ground; with the ball
  // resting on the floor, -1.25 to 1.35.
  GameObject* grabObj =
      Volume(e, q, "GrabSphere", sphere->transform.Position(), {0, -0.2f, 0}, {2.4f, 2.6f, 2.4f}, &grabBox);
  auto* grab = grabObj->AddComponent<GrabSphere>();
  grab->collider = grabBox;
  grab->sphere = sphere;
  // The grab script needs the guard, so the guard has to be built before it.
  grab->dnt = guard;
  grab->GrabButton = QuestButton(e, hud, "GrabSphereButton", "TAKE", grab, "grabSphere", out);
  grab->GrabButton->AddListener([audio = audio, clip = snd.sphere, sphere] {
    if (!sphere->ActiveSelf()) audio->PlayOneShot(clip);
  });
  out.sphere = grab;
}

// The ritual site: the pedestal in the middle of its four slots.
void QuestBuild::RitualSite() {
  GameObject* site = e.CreateGameObject("RitualSite", q);
  site->transform.SetPosition(d.pedestal);
  SolidPart(e, "PedestalColumn", &site->transform, PrimitiveType::Cylinder, {0, 0.55f, 0}, {0.7f, 0.55f, 0.7f},
            l.darkStone);
  Part(e, "PedestalBowl", &site->transform, PrimitiveType::Cylinder, {0, 1.14f, 0}, {1.0f, 0.05f, 1.0f}, l.gold);
  // A separate orb from the sphere on the plinth. It waits hidden in the bowl, and the pedestal
  // script receives it as putRock.
  GameObject* orb = Part(e, "Orb", &site->transform, PrimitiveType::Sphere, {0, 1.35f, 0}, {0.5f, 0.5f, 0.5f}, l.orb);
  orb->SetActive(false);
  GameObject* ring =
      Part(e, "Ring", &site->transform, PrimitiveType::Cylinder, {0, 0.03f, 0}, {0.01f, 0.01f, 0.01f}, l.rune);
  ring->GetComponent<MeshRenderer>()->shadowCasting = ShadowCastingMode::Off;
  // Sits on the site object so that the clip's names resolve to the orb and ring beneath it.
  auto* anim = site->AddComponent<Animation>();
  anim->clips.push_back(RitualClip());
  anim->clip = anim->clips.back();

  BoxCollider* box = nullptr;
  GameObject* vol = Volume(e, q, "PutTheSphere", d.pedestal, {0, 1.2f, 0}, {3.0f, 2.4f, 3.0f}, &box);
  // Built before the slots, because each slot keeps a pointer to the pedestal script and is in
  // turn added to its putTheRocks list.
  auto* ped = vol->AddComponent<PutTheSphere>();
  ped->PutText = out.pedestalPrompt;
  ped->putRock = orb;
  ped->StartAnimation = anim;
  ped->PutButton = QuestButton(e, hud, "PutSphereButton", "PLACE", ped, "PutRock", out);
  ped->PutButton->AddListener([audio = audio, clip = snd.placeSphere, ped] {
    if (ped->PutSphere) audio->PlayOneShot(clip);
  });
  ped->RitualButton = QuestButton(e, hud, "RitualButton", "RITUAL", ped, "StartRitual", out);
  ped->RitualButton->AddListener([audio = audio, clip = snd.ritual, ped] {
    if (ped->ritual) audio->PlayOneShot(clip);
  });
  out.pedestal = ped;

  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    const Vector3 at = d.slots[static_cast<std::size_t>(i)];
    GameObject* base = e.CreateGameObject("RockSlot_" + n + "_Base", q);
    base->transform.SetPosition(at);
    // The stone's top is at 0.5, where the placed rock's origin goes; the rune plate rises 0.02
    // above it.
    SolidPart(e, "SlotStone", &base->transform, PrimitiveType::Box, {0, 0.25f, 0}, {0.8f, 0.5f, 0.8f}, l.darkStone);
    Part(e, "SlotRune", &base->transform, PrimitiveType::Box, {0, 0.51f, 0}, {0.5f, 0.02f, 0.5f}, l.rune);
    GameObject* placed = RockModel(e, "PlacedRock", &base->transform, {0, 0.5f, 0}, l);
    placed->SetActive(false);

    GameObject* slotVol = Volume(e, q, "RockSlot_" + n, at, {0, 1.1f, 0}, {2.0f, 2.2f, 2.0f}, nullptr);
    auto* slot = slotVol->AddComponent<PutTheRock>();
    slot->PutText = out.slotPrompts[static_cast<std::size_t>(i)];
    slot->ct = out.counter;
    slot->putRock = placed;
    slot->putSphere = ped;
    slot->rockImage = out.rockIcon;
    slot->PutButton = QuestButton(e, hud, "PutRockButton_" + n, "PLACE", slot, "PutRock", out);
    slot->PutButton->AddListener([audio = audio, clip = snd.placeRock, slot] {
      if (slot->PutRockBool) audio->PlayOneShot(clip);
    });
    ped->putTheRocks.emplace_back(slot);
    out.slots[static_cast<std::size_t>(i)] = slot;
  }
}

// The gift: a wrapped box tucked away somewhere.
void QuestBuild::Gift() {
  GameObject* box = e.CreateGameObject("GiftBox", q);
  box->transform.SetPosition(d.gift);
  // The ribbons are 0.52 long against the box's 0.5, so they stand out 0.01 on each side instead
  // of flickering in the same plane. All three parts share the 25 degree turn and must keep it in
  // common.
  Part(e, "Box", &box->transform, PrimitiveType::Box, {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f}, l.giftBox, {0, 25, 0});
  Part(e, "Ribbon", &box->transform, PrimitiveType::Box, {0, 0.25f, 0}, {0.52f, 0.52f, 0.1f}, l.ribbon, {0, 25, 0});
  Part(e, "Ribbon", &box->transform, PrimitiveType::Box, {0, 0.25f, 0}, {0.1f, 0.52f, 0.52f}, l.ribbon, {0, 25, 0});
  BoxCollider* col = nullptr;
  GameObject* vol = Volume(e, q, "messageGift", d.gift, {0, 1.0f, 0}, {2.0f, 2.0f, 2.0f}, &col);
  auto* gift = vol->AddComponent<messageGift>();
  gift->col = col;
  gift->button = QuestButton(e, hud, "GiftButton", "GIFT", gift, "getGift", out);
  // The disabled collider is taken as the sign that the gift was handed over.
  gift->button->AddListener([audio = audio, clip = snd.gift, col] {
    if (!col->IsEnabled()) audio->PlayOneShot(clip);
  });
  out.gift = gift;
}

}  // namespace

// The rig's canvas and body are dereferenced unchecked, so BuildPlayer has to come first. The
// extra spawner is merely passed on to the guard.
QuestObjects BuildQuest(Engine& e, PlayerRig& rig, const QuestDesign& d, Component* extraSpawner) {
  QuestObjects out;
  const Looks l = MakeLooks();
  const Sounds snd = MakeSounds();
  GameObject* root = e.CreateGameObject("Quest");
  auto* audio = root->AddComponent<AudioSource>();
  // No spatial blend, so quest sounds are equally loud wherever the player stands; one source on
  // the root plays them all.
  audio->spatialBlend = 0.0f;
  QuestBuild b{e, d, l, snd, &rig.canvas->transform, &root->transform, audio, out};
  b.Hud();
  b.Rocks();
  b.SphereShrine(extraSpawner);
  b.RitualSite();
  b.Gift();
  // Runs last, once the list holds every quest button. A body without DesktopControls is fine: the
  // on-screen buttons work without it.
  if (auto* keys = rig.body->GetComponent<DesktopControls>())
    for (Button* btn : out.buttons) keys->useButtons.emplace_back(btn);
  return out;
}

}  // namespace scenes

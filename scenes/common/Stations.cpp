/*
 * Builds the shop: its guns, their upgrades and the stations that sell them, plus sale doors and
 * the purchase sounds. BeginShop must run first: it makes the player's shop rig and fills the
 * parallel lists base, up and sizes, where one index means one gun. BuildStations then looks guns
 * up in those lists by the names in the layout, places each station's model and trigger volume,
 * and binds its on-screen buttons to methods named by string. MakeSaleDoor needs neither step,
 * only the engine and the player's rig.
 */
#include "scenes/common/Stations.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "scenes/common/Explosives.h"
#include "scenes/common/Guns.h"
#include "scenes/common/PlayerRig.h"
#include "scenes/common/UiKit.h"
#include "scenes/common/Primitives.h"
#include "shop/BebidasXD.h"
#include "shop/BoxController.h"
#include "shop/BuildWeapon.h"
#include "shop/BuyExplosive.h"
#include "shop/BuyWeapon.h"
#include "shop/BuyWeapon_Old.h"
#include "shop/puerta.h"
#include "weapons/GrenadeScript.h"
#include "weapons/Recoil.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "weapons/weaponIndex.h"
#include "zombies/navigation.h"

using namespace platform;

namespace scenes {

namespace {

// The panel stands on the floor (its middle at half its height) and sinks by `sink`.
AnimatorControllerPtr DoorController(float height, float sink) {
  // With height 3 and sink 3.1 the panel's middle goes from y 1.5 to -1.6, which puts its top at
  // -0.1, just under the floor. The path "Panel" must match the child name that MakeSaleDoor uses.
  const Vector3 shut{0, height * 0.5f, 0}, sunk{0, height * 0.5f - sink, 0};
  auto closed = std::make_shared<AnimationClip>("door closed", 1.0f, true);
  closed->PositionKey("Panel", 0.0f, shut);
  auto open = std::make_shared<AnimationClip>("door open", 1.2f, false);
  open->PositionKey("Panel", 0.0f, shut).PositionKey("Panel", 1.1f, sunk);
  // The panel is out of the way by now: zombies may path through.
  open->AddEvent(1.15f, "r");
  // There is no transition back to "Closed": once the trigger fires, the door stays open.
  auto c = std::make_shared<AnimatorController>("door");
  c->AddState("Closed", closed);
  c->AddState("Open", open);
  c->AddTransition("Closed", "Open", TransitionSpec::OnTrigger("open"));
  return c;
}

// The design of one of the rig's own guns, read back from the built gun (the rig keeps its designs).
GunDesign DesignOf(const Shooter& s, Vector3 size) {
  // Only these fields are read back. Reload times, recoil and grip colour keep GunDesign's
  // defaults, and the size comes from the caller.
  GunDesign d;
  d.name = s.gameObject->name;
  d.type = s.typeOfWeapon;
  d.balas = s.balas;
  d.reserva = s.reserva;
  d.damage = s.damage;
  d.fireRate = s.fireRate;
  d.dispersionDeCadera = s.dispersionDeCadera;
  d.pellets = s.ShotGunPerdigons;
  d.size = size;
  return d;
}

// A new gun takes the rig's links (HUD texts, cameras, movement, view kick, impacts) from its pistol.
void Wire(const Shooter& from, Shooter& to) {
  // The links are copied as they are at this moment, so the pistol must be fully wired before any
  // shop gun is made. Links set on it later do not reach the others.
  to.balasTexto = from.balasTexto;
  to.balasTextoReserva = from.balasTextoReserva;
  to.crossHairImage = from.crossHairImage;
  to.weaponController = from.weaponController;
  to.rd = from.rd;
  to.fps = from.fps;
  to.fpc = from.fpc;
  to.CamaraDelArma = from.CamaraDelArma;
  to.cameraFOV = from.cameraFOV;
  to.hb = from.hb;
  to.hole = from.hole;
  to.glassHole = from.glassHole;
  to.enemyImpact = from.enemyImpact;
  // Both guns need a recoil component for this; otherwise the new gun's recoil is left as it was
  // built.
  if (to.recoil && from.recoil) {
    to.recoil->cam = from.recoil->cam;
    to.recoil->cameraRecoil = from.recoil->cameraRecoil;
  }
}

void MakeShopGuns(Engine& e, PlayerRig& rig, ShopStations& g) {
  // New guns become siblings of the pistol, under the same holder.
  Transform* holder = rig.pistol->gameObject->transform.Parent();
  // Registers a gun with its upgrade. The three lists grow together here and nowhere else in this
  // code, which keeps their indices aligned. For the pistol itself the first Wire copies its links
  // onto themselves and changes nothing.
  auto add = [&](Shooter* base, Shooter* up, Vector3 size) {
    Wire(*rig.pistol, *base);
    Wire(*rig.pistol, *up);
    base->updatedWeapon = up;
    g.base.push_back(base);
    g.up.push_back(up);
    g.sizes.push_back(size);
  };
  auto pair = [&](const GunDesign& d) {
    add(MakeGun(e, holder, d), MakeGun(e, holder, UpgradedDesign(d)), d.size);
  };
  // The rig's own guns first: their upgrades only.
  const Vector3 pistolSize{0.045f, 0.09f, 0.2f}, rifleSize{0.07f, 0.12f, 0.7f};
  // These two calls fix the first indices: pistol 0, rifle 1. The guns below follow as MP5 2,
  // Remington 3, M14 4 and the launcher 5.
  add(rig.pistol, MakeGun(e, holder, UpgradedDesign(DesignOf(*rig.pistol, pistolSize))), pistolSize);
  add(rig.rifle, MakeGun(e, holder, UpgradedDesign(DesignOf(*rig.rifle, rifleSize))), rifleSize);

  GunDesign mp5;
  mp5.name = "MP5";
  mp5.type = Shooter::Auto;
  // Here and in the two designs below, reserva is seven times balas: 210 for 30, 42 for 6, 105 for
  // 15.
  mp5.balas = 30;
  mp5.reserva = 210;
  mp5.damage = 30.0f;
  mp5.fireRate = 0.075f;
  mp5.dispersionDeCadera = 0.035f;
  mp5.reloadLength = 1.9f;
  mp5.reloadAt = 1.5f;
  mp5.size = {0.06f, 0.11f, 0.5f};
  mp5.recoilX = -1.2f;
  pair(mp5);

  GunDesign shotgun;
  shotgun.name = "Remington";
  shotgun.type = Shooter::Shotgun;
  shotgun.balas = 6;
  shotgun.reserva = 42;
  shotgun.damage = 34.0f;
  shotgun.pellets = 8;
  shotgun.fireRate = 0.7f;
  shotgun.dispersionDeCadera = 0.07f;
  shotgun.reloadLength = 2.6f;
  shotgun.reloadAt = 2.2f;
  shotgun.size = {0.07f, 0.1f, 0.75f};
  shotgun.grip = {0.42f, 0.26f, 0.12f, 1.0f};
  shotgun.recoilX = -4.5f;
  shotgun.kickBackZ = 0.06f;
  pair(shotgun);

  GunDesign m14;
  m14.name = "M14";
  m14.type = Shooter::Semiauto;
  m14.balas = 15;
  m14.reserva = 105;
  m14.damage = 95.0f;
  m14.fireRate = 0.18f;
  m14.dispersionDeCadera = 0.02f;
  m14.reloadLength = 2.3f;
  m14.reloadAt = 1.9f;
  m14.size = {0.06f, 0.11f, 0.85f};
  m14.grip = {0.46f, 0.3f, 0.14f, 1.0f};
  m14.recoilX = -3.0f;
  pair(m14);

  LauncherDesign launcher = DefaultLauncher();
  // The upgrade starts as a full copy, so whatever is not replaced below stays equal to the base
  // launcher. A radius of 5 would become 6.5.
  LauncherDesign launcherUp = launcher;
  launcherUp.gun = UpgradedDesign(launcher.gun);
  launcherUp.radius = launcher.radius * 1.3f;
  add(MakeLauncher(e, holder, launcher), MakeLauncher(e, holder, launcherUp), launcher.gun.size);

  // The index is refilled from scratch in the order of base, so shooters[i] and shooterPhase1[i]
  // are the same gun before and after its upgrade. If no weaponIndex sits above the holder, the
  // player's weaponContainer is left alone.
  if (weaponIndex* index = holder->gameObject->GetComponentInParent<weaponIndex>(true)) {
    index->shooters.clear();
    index->shooterPhase1.clear();
    for (std::size_t i = 0; i < g.base.size(); ++i) {
      index->shooters.emplace_back(g.base[i]);
      index->shooterPhase1.emplace_back(g.up[i]);
    }
    rig.player->weaponContainer = index;
  }
}

// --- sounds ---

AudioClipPtr BoxSound() {
  return SoundSynth::Kept("box_open", [] {
    // A music-box run up an arpeggio, then a held chord.
    SoundSynth s = SoundSynth::Silence(0.01f);
    // Seven notes of 0.12 s take 0.84 s; with the 1.2 s chord the whole sound lasts about 2 s.
    const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f, 784.0f, 1046.5f, 1318.5f};
    for (float f : notes)
      s.Append(SoundSynth::Tone(f, 0.12f, SoundSynth::Wave::Triangle, 0.6f).Envelope({0.005f, 0.05f, 0.4f, 0.05f}));
    // The three voices are mixed before the envelope is applied, so they swell and fade as one
    // chord.
    SoundSynth chord = SoundSynth::Tone(523.3f, 1.2f, SoundSynth::Wave::Sine, 0.4f);
    chord.Mix(SoundSynth::Tone(659.3f, 1.2f, SoundSynth::Wave::Sine, 0.3f));
    chord.Mix(SoundSynth::Tone(784.0f, 1.2f, SoundSynth::Wave::Sine, 0.3f));
    s.Append(chord.Envelope({0.02f, 0.3f, 0.5f, 0.6f}));
    return s.Normalize(0.6f);
  });
}

// --- stations ---

struct Hud {
  // Holds references only, so it must not outlive the engine and the rig it was made from.
  Engine& e;
  PlayerRig& rig;
  Text* Prompt(const std::string& name, float raise = 0.0f) { return MakeShopPrompt(e, rig, name.c_str(), raise); }
  Button* Buy(const std::string& name, const char* label, float shiftX = 0.0f) {
    return MakeShopButton(e, rig, name.c_str(), label, shiftX);
  }
};

// The gun drawn on a wall board as a chalk outline: stock, body and barrel by the gun's size.
// Drawn just in front of the board's face (the board is 5 cm thick, its face at z 0.055).
void GunOutline(Engine& e, Transform* station, Vector3 size, const MaterialPtr& chalk) {
  // The clamp keeps every outline readable and on the board: a pistol 0.2 long gives 0.28 and is
  // raised to 0.4, an M14 0.85 long gives 1.19 and is cut to 1.1. At z 0.065 the 1 cm thick chalk
  // starts 5 mm in front of the board, so the two faces do not flicker.
  const float len = std::clamp(size.z * 1.4f, 0.4f, 1.1f), h = std::max(0.12f, size.y * 1.6f), z = 0.065f;
  Part(e, "Outline", station, PrimitiveType::Box, {-0.1f, 0.05f, z}, {len, h, 0.01f}, chalk);
  Part(e, "OutlineGrip", station, PrimitiveType::Box, {-0.1f - len * 0.25f, 0.05f - h, z}, {0.09f, h * 1.3f, 0.01f},
       chalk);
  // The barrel is 0.3 long and its centre lies 0.15 past the body's end, so the two touch at any
  // length. At the longest body, 1.1, it ends at x 0.75, still within the board's half width of
  // 0.95.
  Part(e, "OutlineBarrel", station, PrimitiveType::Box, {-0.1f + len * 0.5f + 0.15f, 0.09f, z}, {0.3f, 0.04f, 0.01f},
       chalk);
}

GameObject* WallBoard(Engine& e, const WallGunDesign& d, Vector3 size, const MaterialPtr& wood,
                      const MaterialPtr& chalk) {
  // The root sits at the board's height on the wall, so the volume is shifted down to reach the
  // player: it runs from 1.9 below the root to 0.7 above it, and 2.6 out from the wall.
  GameObject* root = StationRoot(e, std::string("Wall_") + d.gun, d.board, d.yaw, {0, -0.6f, 1.3f}, {2.8f, 2.6f, 2.6f});
  Part(e, "Board", &root->transform, PrimitiveType::Box, {0, 0, 0.03f}, {1.9f, 0.95f, 0.05f}, wood);
  GunOutline(e, &root->transform, size, chalk);
  return root;
}

AnimatorControllerPtr BoxLidController() {
  // All three clips turn the child called "Lid", which in WeaponBox is an empty hinge and not the
  // boards themselves.
  auto closed = std::make_shared<AnimationClip>("box closed", 1.0f, true);
  closed->RotationKey("Lid", 0.0f, Quaternion::identity());
  auto open = std::make_shared<AnimationClip>("box open", 0.5f, false);
  open->RotationKey("Lid", 0.0f, Quaternion::identity()).RotationKey("Lid", 0.5f, Quaternion::Euler(-100, 0, 0));
  auto shut = std::make_shared<AnimationClip>("box close", 0.4f, false);
  shut->RotationKey("Lid", 0.0f, Quaternion::Euler(-100, 0, 0)).RotationKey("Lid", 0.4f, Quaternion::identity());
  auto c = std::make_shared<AnimatorController>("weapon box");
  c->AddState("Closed", closed);
  c->AddState("Open", open);
  c->AddState("Close", shut);
  c->AddTransition("Closed", "Open", TransitionSpec::OnTrigger("open"));
  c->AddTransition("Open", "Close", TransitionSpec::OnTrigger("close"));
  // Lets the box open again while the lid is still coming down. Without it an "open" trigger would
  // have to wait for the "Closed" state.
  c->AddTransition("Close", "Open", TransitionSpec::OnTrigger("open"));
  // Needs no trigger: the state falls back to "Closed" when the closing clip has played to its
  // end.
  c->AddTransition("Close", "Closed", TransitionSpec::AtExit(1.0f));
  return c;
}

}  // namespace

void Bind(std::vector<BoundOperation>& slot, Component* target, const char* op, Engine& e) {
  // The ui:: prefix matters: without it this function would call itself.
  ui::Bind(slot, target, op, e);
}

MaterialPtr Glow(const char* name, Color c, float glow) {
  MaterialPtr m = Material::Make(name, c);
  // Emission is the colour scaled by `glow`, so the hue stays the same: red 0.95 at 0.6 emits
  // 0.57. A glow above 1 can push a channel past 1. Alpha stays in the base colour only.
  m->emission = {c.r * glow, c.g * glow, c.b * glow, 1};
  return m;
}

// A station's root: at a place and facing, with its trigger volume in front (where the player stands).
GameObject* StationRoot(Engine& e, const std::string& name, Vector3 at, float yaw, Vector3 volumeCenter,
                        Vector3 volumeSize) {
  GameObject* go = e.CreateGameObject(name);
  go->SetLayer(Layers::IgnoreRaycast);  // shots pass through the volume
  go->transform.SetPosition(at);
  go->transform.SetRotation(Quaternion::Euler(0, yaw, 0));
  // Centre and size are in the station's own axes, so the volume turns with `yaw`, and positive z
  // is the side the player stands on. As a trigger it reports the player without blocking the way.
  auto* box = go->AddComponent<BoxCollider>();
  box->SetIsTrigger(true);
  box->SetCenter(volumeCenter);
  box->SetSize(volumeSize);
  return go;
}

// A solid drawn part of a station: shot at and walked against like the level.
GameObject* SolidPart(Engine& e, const char* name, Transform* parent, PrimitiveType type, Vector3 pos, Vector3 size,
                      const MaterialPtr& m) {
  // `size` is the full size wanted. Cylinders and capsules are 2 units high unscaled, so their
  // height is halved into a scale, and the collider below gets the matching local height of 2. A
  // cylinder 1.6 high has scale 0.8, and its box is 2 x 0.8 = 1.6 high.
  Vector3 scale = size;
  if (type == PrimitiveType::Cylinder || type == PrimitiveType::Capsule) scale.y *= 0.5f;
  GameObject* go = Part(e, name, parent, type, pos, scale, m);
  go->SetTag("Enviroment");
  auto* box = go->AddComponent<BoxCollider>();
  if (type == PrimitiveType::Cylinder || type == PrimitiveType::Capsule) box->SetSize({1, 2, 1});
  return go;
}

AudioClipPtr DoorSound() {
  return SoundSynth::Kept("door_open", [] {
    SoundSynth s = SoundSynth::Sweep(110.0f, 45.0f, 1.3f, SoundSynth::Wave::Saw, 0.6f);
    // Filtered before the other layers are mixed in, so this cut does not dull the 880 Hz clank
    // added below.
    s.LowPass(700.0f);
    s.Mix(SoundSynth::Noise(1.3f, 77, 0.5f).LowPass(350.0f));
    s.Mix(SoundSynth::Tone(880.0f, 0.15f, SoundSynth::Wave::Square, 0.25f).Envelope({0.002f, 0.05f, 0.3f, 0.05f}));
    return s.Envelope({0.03f, 0.3f, 0.7f, 0.5f}).Normalize(0.7f);
  });
}

AudioClipPtr PurchaseSound() {
  return SoundSynth::Kept("purchase", [] {
    // A till: two bright pings over a short rattle.
    SoundSynth s =
        SoundSynth::Tone(1318.5f, 0.09f, SoundSynth::Wave::Square, 0.5f).Envelope({0.002f, 0.04f, 0.5f, 0.03f});
    s.Append(SoundSynth::Tone(1760.0f, 0.35f, SoundSynth::Wave::Triangle, 0.7f).Envelope({0.002f, 0.1f, 0.4f, 0.2f}));
    // The rattle is high-passed at 2500 Hz, above the base pitch of both pings, so it does not
    // muddy them.
    s.Mix(SoundSynth::Noise(0.12f, 5, 0.25f).HighPass(2500.0f));
    return s.Normalize(0.6f);
  });
}

puerta* MakeSaleDoor(Engine& e, PlayerRig& rig, const SaleDoorDesign& d, int costo, AudioClipPtr clip) {
  // The three materials are made on the first call and then shared, so changing one changes every
  // sale door.
  static const MaterialPtr wood = [] {
    MaterialPtr m = Material::Make("door boards", {0.42f, 0.27f, 0.16f, 1}, TextureKind::Stripes, 4.0f);
    m->textureContrast = 0.25f;
    return m;
  }();
  static const MaterialPtr band = Material::Make("door bands", {0.2f, 0.2f, 0.22f, 1});
  static const MaterialPtr sign = Glow("door sign", {0.95f, 0.75f, 0.15f, 1}, 0.6f);
  // The volume is centred on the door, reaching 2 to either side, so it can be bought from both.
  GameObject* root = StationRoot(e, std::string("Door_") + d.name, d.at, d.yaw, {0, 1.2f, 0},
                                 {d.width + 0.6f, 2.4f, 4.0f});
  // Two centimetres short of the gap at either side: a panel flush with the wall's end makes a seam
  // the navigation bake cannot read one way.
  GameObject* panel = SolidPart(e, "Panel", &root->transform, PrimitiveType::Box, {0, d.height * 0.5f, 0},
                                {d.width - 0.04f, d.height, 0.3f}, wood);
  // Iron bands and a price sign on both faces, so a closed door reads as a shop from either side.
  for (float y : {0.35f, d.height - 0.35f}) Part(e, "Band", &panel->transform, PrimitiveType::Box, {0, y / d.height - 0.5f, 0}, {1.02f, 0.05f, 1.2f}, band);
  // Children of the panel sink with it and are measured in fractions of its size. The sign's depth
  // of 1.25 on a panel 0.3 thick is 0.375, so it stands out 3.75 cm on each face, a little further
  // than the bands at 3 cm.
  Part(e, "Sign", &panel->transform, PrimitiveType::Box, {0, 0.12f, 0}, {0.35f, 0.12f, 1.25f}, sign);
  auto* door = root->AddComponent<puerta>();
  door->costo = costo;
  // The handle is moved out of the parameter, so `clip` must not be used below this line.
  door->clip = std::move(clip);
  door->text = MakeShopPrompt(e, rig, (std::string("DoorPrompt_") + d.name).c_str());
  door->buyButton = MakeShopButton(e, rig, (std::string("Shop_Door_") + d.name).c_str(), "OPEN");
  Bind(door->buyButton->onClick, door, "Action", e);
  // The animator belongs on the root because its clips find the panel by the path "Panel" from
  // there.
  door->anim = root->AddComponent<Animator>(DoorController(d.height, d.sink));
  // The panel's whole travel, from shut to sunk, whatever way the door faces.
  const float reach = d.width * 0.5f + 0.5f;
  const float sink = d.sink;
  // A negative sink raises the panel instead (into a high roof).
  const float low = std::min(-sink, 0.0f), high = std::max(d.height, d.height - sink) + 0.5f;
  // For a height of 3, a sink of 3.1 gives a range from -3.1 to 3.5 around the door's floor point,
  // and a sink of -2.5 gives 0 to 6.
  root->AddComponent<navigation>()->area =
      Bounds::FromMinMax(d.at + Vector3{-reach, low, -reach}, d.at + Vector3{reach, high, reach});
  return door;
}

Shooter* ShopStations::Named(const std::string& n) const {
  // Gives null for an unknown name, so callers must check the result.
  const std::optional<std::size_t> i = IndexOf(n);
  return i ? base[*i] : nullptr;
}

std::optional<std::size_t> ShopStations::IndexOf(const std::string& n) const {
  // The match is exact, and the first one wins. Only base guns are searched; an upgrade is reached
  // through `up` at the same index.
  for (std::size_t i = 0; i < base.size(); ++i)
    if (base[i]->gameObject->name == n) return i;
  return std::nullopt;
}

ShopStations BeginShop(Engine& e, PlayerRig& rig) {
  // No station is placed yet. The result has to be passed on to BuildStations, which needs its
  // guns and its drinking arm.
  ShopStations out;
  out.rig = BuildShopRig(e, rig);
  MakeShopGuns(e, rig, out);
  return out;
}

namespace {

// The shop's gun a layout names; a misspelled name is an error line that names it and the guns
// there are, and the station that wanted it is left out.
std::optional<std::size_t> LayoutGun(Engine& e, const ShopStations& out, const char* name, const std::string& station) {
  // The null check comes first because a std::string cannot be built from a null pointer; a
  // missing name then ends in the same error as a misspelled one.
  if (name)
    if (const std::optional<std::size_t> i = out.IndexOf(name)) return i;
  std::string known;
  // The comma goes before every name but the first, giving a list like "MP5, Remington, M14".
  for (const Shooter* s : out.base) known += (known.empty() ? "" : ", ") + s->gameObject->name;
  e.log.Error(station + ": the layout names no gun '" + (name ? name : "") + "' (the shop's guns: " + known +
              "); left out");
  return std::nullopt;
}

// Wall weapons: two touch boards and the keyboard's board.
void WallGuns(Engine& e, PlayerRig& rig, const StationsLayout& L, ShopStations& out, Hud& hud) {
  const AudioClipPtr till = PurchaseSound();
  const MaterialPtr board = Material::Make("gun board", {0.35f, 0.3f, 0.24f, 1}, TextureKind::Stripes, 3.0f);
  const MaterialPtr keyboardBoard = Material::Make("keyboard board", {0.16f, 0.22f, 0.34f, 1});
  const MaterialPtr chalk = Glow("chalk", {0.92f, 0.9f, 0.8f, 1}, 0.25f);
  auto wall = [&](const WallGunDesign& d) -> BuyWeapon* {
    // The index serves two lists at once: the gun itself from base and the size of its chalk
    // outline from sizes.
    const std::optional<std::size_t> i = LayoutGun(e, out, d.gun, "wall board");
    if (!i) return nullptr;
    Shooter* gun = out.base[*i];
    GameObject* root = WallBoard(e, d, out.sizes[*i], board, chalk);
    auto* w = root->AddComponent<BuyWeapon>();
    w->weaponCost = d.weaponCost;
    w->weaponObject = gun->gameObject;
    w->sr = gun;
    w->clip = till;
    w->buy = hud.Prompt(std::string("WallPrompt_") + d.gun);
    w->buyButton = hud.Buy(std::string("Shop_Wall_") + d.gun, "BUY");
    Bind(w->buyButton->onClick, w, "Comprar", e);
    return w;
  };
  // A board whose gun was not found still adds a null, so walls[0] and walls[1] keep matching the
  // layout. Readers must expect null entries.
  out.walls.push_back(wall(L.walls[0]));
  out.walls.push_back(wall(L.walls[1]));
  {
    const WallGunDesign& d = L.keyboard;
    const std::optional<std::size_t> i = LayoutGun(e, out, d.gun, "keyboard board");
    // This leaves the whole function, so anything added after this block would be skipped too.
    // keyboardWall then stays as it was.
    if (!i) return;
    Shooter* gun = out.base[*i];
    GameObject* root = WallBoard(e, d, {0.06f, 0.11f, 0.85f}, keyboardBoard, chalk);
    auto* w = root->AddComponent<BuyWeapon_Old>();
    w->weaponCost = d.weaponCost;
    w->weaponObject = gun->gameObject;
    w->sr = gun;
    w->pl = rig.player;
    w->wp = rig.weapons;
    w->buy = hud.Prompt(std::string("WallPrompt_") + d.gun);
    // Has to come after Prompt, which sets the tag that makes the desktop put the use key in front
    // of the text.
    w->buy->gameObject->SetTag("Untagged");  // it names its own keys, F and T
    // On a touch screen a button stands for the keys (the bot taps it too); E leaves it alone.
    w->buyButton = hud.Buy(std::string("Board_") + d.gun, "BUY");
    w->buyButton->gameObject->SetTag("Untagged");
    Bind(w->buyButton->onClick, w, "TouchBuy", e);
    out.keyboardWall = w;
  }
}

// The weapon box: a chest with a lid, the guns spinning above it, a glow while open.
void WeaponBox(Engine& e, PlayerRig& rig, const StationsLayout& L, ShopStations& out, Hud& hud) {
  GameObject* root = StationRoot(e, "WeaponBox", L.boxAt, L.boxYaw, {0, 1.2f, 1.5f}, {2.6f, 2.4f, 2.4f});
  root->AddComponent<AudioSource>()->volume = 0.8f;
  static const MaterialPtr chest = [] {
    MaterialPtr m = Material::Make("box wood", {0.36f, 0.22f, 0.1f, 1}, TextureKind::Stripes, 5.0f);
    m->textureContrast = 0.3f;
    return m;
  }();
  static const MaterialPtr trim = Glow("box trim", {0.85f, 0.65f, 0.2f, 1}, 0.35f);
  static const MaterialPtr mark = Glow("box mark", {0.3f, 0.75f, 1.0f, 1}, 1.2f);
  SolidPart(e, "Chest", &root->transform, PrimitiveType::Box, {0, 0.4f, 0}, {1.8f, 0.8f, 0.9f}, chest);
  Part(e, "Trim", &root->transform, PrimitiveType::Box, {0, 0.8f, 0}, {1.84f, 0.06f, 0.94f}, trim);
  Part(e, "Mark", &root->transform, PrimitiveType::Box, {0, 0.45f, 0.46f}, {0.3f, 0.3f, 0.02f}, mark);
  // An empty at the chest's top back edge serves as the hinge: y 0.83 is the top of the trim, z
  // -0.45 the back face. The boards hang 0.45 in front of it, so turning it swings the lid up
  // instead of spinning it about its middle.
  GameObject* hinge = e.CreateGameObject("Lid", &root->transform);
  hinge->transform.SetLocalPosition({0, 0.83f, -0.45f});
  Part(e, "LidBoards", &hinge->transform, PrimitiveType::Box, {0, 0.06f, 0.45f}, {1.8f, 0.12f, 0.9f}, chest);
  auto* box = root->AddComponent<BoxController>();
  box->anim = root->AddComponent<Animator>(BoxLidController());
  box->weaponCost = L.boxCost;
  box->ac = BoxSound();
  box->wp = rig.weapons;
  box->text = hud.Prompt("BoxPrompt");
  box->buy = hud.Buy("Shop_Box_Buy", "BUY");
  box->takeWeapon = hud.Buy("Shop_Box_Take", "TAKE");
  Bind(box->buy->onClick, box, "ActionButton", e);
  Bind(box->takeWeapon->onClick, box, "TakeWeaponButton", e);
  static const MaterialPtr ghost = Glow("box gun", {0.75f, 0.85f, 1.0f, 1}, 0.9f);
  // armas, armasAConseguir and shooters are filled together, one entry each per gun found. A name
  // that is not found adds to none of them, so an index still means the same gun in all three.
  for (const char* name : L.boxGuns) {
    const std::optional<std::size_t> i = LayoutGun(e, out, name, "weapon box");
    if (!i) continue;
    Shooter* gun = out.base[*i];
    // The gun's length goes along x so that it shows its side to the buyer. An MP5 of 0.06 x 0.11
    // x 0.5 becomes a block 1.1 long, 0.242 high and 0.198 thick.
    const Vector3 s = out.sizes[*i] * 2.2f;
    GameObject* model = Part(e, (std::string("BoxModel_") + name).c_str(), &root->transform, PrimitiveType::Box,
                             {0, 1.25f, 0}, {s.z, s.y, s.x * 1.5f}, ghost);
    Part(e, "Grip", &model->transform, PrimitiveType::Box, {-0.25f, -0.9f, 0}, {0.12f, 1.2f, 1}, ghost);
    box->armas.emplace_back(model);
    box->armasAConseguir.emplace_back(gun->gameObject);
    box->shooters.emplace_back(gun);
  }
  GameObject* smoke = Part(e, "Smoke", &root->transform, PrimitiveType::Sphere, {0, 1.2f, 0}, {1.6f, 1.0f, 1.0f},
                           [] {
                             MaterialPtr m = Glow("box smoke", {0.55f, 0.75f, 1.0f, 0.35f}, 0.8f);
                             // The colour's alpha of 0.35 needs this blend mode to show the guns
                             // through the smoke.
                             m->blend = BlendMode::Transparent;
                             return m;
                           }());
  // Otherwise the see-through cloud could darken the chest like a solid ball.
  smoke->GetComponent<MeshRenderer>()->shadowCasting = ShadowCastingMode::Off;
  smoke->SetActive(false);
  box->smoke = smoke;
  out.box = box;
}

// The upgrade station: a workbench with a press and the finished gun over it.
void UpgradeStation(Engine& e, const StationsLayout& L, ShopStations& out, Hud& hud) {
  GameObject* root = StationRoot(e, "UpgradeStation", L.upgradeAt, L.upgradeYaw, {0, 1.2f, 1.5f}, {3.0f, 2.4f, 2.4f});
  static const MaterialPtr steel = Material::Make("press steel", {0.3f, 0.32f, 0.36f, 1}, TextureKind::Stripes, 6.0f);
  static const MaterialPtr hot = Glow("press glow", {1.0f, 0.45f, 0.1f, 1}, 1.3f);
  // The bench top is at 0.9, which is where the press starts, so the two meet without a gap.
  SolidPart(e, "Bench", &root->transform, PrimitiveType::Box, {0, 0.45f, 0}, {2.4f, 0.9f, 1.0f}, steel);
  SolidPart(e, "Press", &root->transform, PrimitiveType::Box, {0, 1.6f, -0.3f}, {1.4f, 1.4f, 0.4f}, steel);
  Part(e, "PressGlow", &root->transform, PrimitiveType::Box, {0, 1.6f, -0.08f}, {1.0f, 0.2f, 0.02f}, hot);
  auto* station = root->AddComponent<BuildWeapon>();
  station->papText = hud.Prompt("UpgradePrompt");
  station->buildButton = hud.Buy("Shop_Upgrade_Build", "UPGRADE");
  station->takeButton = hud.Buy("Shop_Upgrade_Take", "TAKE");
  Bind(station->buildButton->onClick, station, "Build", e);
  Bind(station->takeButton->onClick, station, "Take", e);
  static const MaterialPtr gold = Glow("upgraded gun", {0.95f, 0.75f, 0.25f, 1}, 0.7f);
  // One model per shop gun, in the order of base, so weaponModels[i] goes with base[i] and up[i].
  // It is named after the upgrade but sized from the base gun. Guns added to the lists after this
  // loop would have no model.
  for (std::size_t i = 0; i < out.base.size(); ++i) {
    const Vector3 s = out.sizes[i] * 2.0f;
    GameObject* model = Part(e, (std::string("UpgradeModel_") + out.up[i]->gameObject->name).c_str(),
                             &root->transform, PrimitiveType::Box, {0, 1.1f, 0.1f}, {s.z, s.y, s.x * 1.5f}, gold);
    model->SetActive(false);
    station->weaponModels.emplace_back(model);
  }
  out.upgrade = station;
}

// The perk machines: tall lit cabinets in the drink's colour.
void PerkMachines(Engine& e, PlayerRig& rig, const StationsLayout& L, ShopStations& out, Hud& hud) {
  const Color colors[4] = {{0.8f, 0.1f, 0.1f, 1}, {0.15f, 0.7f, 0.25f, 1}, {0.2f, 0.35f, 0.9f, 1}, {0.9f, 0.75f, 0.1f, 1}};
  // Both arrays are indexed by the numeric value of Drink, so they must follow that enum's order.
  // This differs from the order of the icons in Player.image, which starts with Chance. The
  // strings are method names and must match exactly, down to the small c of "chance".
  const char* ops[4] = {"BuyJuggernaut", "BuyVelocidadCola", "Powered", "chance"};
  std::array<MaterialPtr, 4> drinks;
  for (int i = 0; i < 4; ++i) drinks[static_cast<std::size_t>(i)] = Glow("drink", colors[i], 0.5f);
  // One info line is shared by all machines. Raised by 46 it clears the machine's own prompt,
  // which is 44 high.
  Text* info = hud.Prompt("PerkInfo", 46.0f);
  info->fontSize = 24;
  for (const PerkDesign& d : L.perks) {
    const int k = static_cast<int>(d.drink);
    GameObject* root = StationRoot(e, d.name, d.at, d.yaw, {0, 1.2f, 1.4f}, {2.2f, 2.4f, 2.2f});
    MaterialPtr body = Material::Make(std::string("machine ") + d.name, colors[k], TextureKind::Stripes, 8.0f);
    body->textureContrast = 0.12f;
    SolidPart(e, "Cabinet", &root->transform, PrimitiveType::Box, {0, 1.1f, 0}, {1.2f, 2.2f, 0.8f}, body);
    Part(e, "Front", &root->transform, PrimitiveType::Box, {0, 1.3f, 0.41f}, {0.9f, 1.2f, 0.02f},
         Glow("machine front", colors[k], 1.1f));
    // At scale 0.25 the bottle is 0.5 high and spans 2.2 to 2.7, so it stands on top of the
    // cabinet.
    Part(e, "Bottle", &root->transform, PrimitiveType::Cylinder, {0, 2.45f, 0}, {0.25f, 0.25f, 0.25f}, drinks[static_cast<std::size_t>(k)]);
    auto* m = root->AddComponent<BebidasXD>();
    m->cost = d.cost;
    m->text = hud.Prompt(std::string("PerkPrompt_") + d.name);
    m->infoText = info;
    m->buyButton = hud.Buy(std::string("Shop_Perk_") + d.name, "DRINK");
    Bind(m->buyButton->onClick, m, ops[k], e);
    // All machines share the one arm and bottle made by BuildShopRig, and each gets the full set
    // of drink materials to dress that bottle with.
    m->PerkArm = out.rig.perkArm;
    m->toSetMaterial = out.rig.bottle;
    m->drinkMaterial = drinks;
    // The player keeps a link to the Chance machine. If a layout had two, the later one would
    // replace the earlier.
    if (d.drink == Drink::Chance) rig.player->revive = m;
    out.perks.push_back(m);
  }
  info->gameObject->SetActive(false);
}

// The grenade crate.
void GrenadeCrate(Engine& e, PlayerRig& rig, const StationsLayout& L, ShopStations& out, Hud& hud) {
  GameObject* root = StationRoot(e, "GrenadeStation", L.grenadeAt, L.grenadeYaw, {0, 1.2f, 1.2f}, {2.2f, 2.4f, 2.0f});
  static const MaterialPtr crate = Material::Make("ammo crate", {0.28f, 0.34f, 0.2f, 1}, TextureKind::Stripes, 5.0f);
  static const MaterialPtr shell = Material::Make("grenade shell", {0.22f, 0.32f, 0.16f, 1});
  SolidPart(e, "Crate", &root->transform, PrimitiveType::Box, {0, 0.35f, 0}, {1.1f, 0.7f, 0.7f}, crate);
  // The four shells hang under one empty, so the station can handle the display as a single
  // object. They sit at x -0.36, -0.12, 0.12 and 0.36, centred on the crate.
  GameObject* shown = e.CreateGameObject("Grenade", &root->transform);
  for (int i = 0; i < 4; ++i)
    Part(e, "Shell", &shown->transform, PrimitiveType::Sphere, {-0.36f + 0.24f * static_cast<float>(i), 0.8f, 0},
         {0.18f, 0.22f, 0.18f}, shell);
  auto* g = root->AddComponent<BuyExplosive>();
  g->GrenadeCost = L.grenadeCost;
  g->pl = rig.player;
  g->gs = rig.grenades;
  g->weaponObject = shown;
  g->buy = hud.Prompt("GrenadePrompt");
  g->buyButton = hud.Buy("Shop_Grenades", "BUY");
  Bind(g->buyButton->onClick, g, "Comprar", e);
  // Both pointers are checked before the button is fetched; a rig without grenades or their button
  // leaves the station's own link unset.
  if (rig.grenades && rig.grenades->grenadeButton) g->grenadeButton = rig.grenades->grenadeButton->GetComponent<Button>();
  out.grenades = g;
}

}  // namespace

void BuildStations(Engine& e, PlayerRig& rig, const StationsLayout& L, ShopStations& out) {
  // `out` must come from BeginShop. The stations do not depend on each other, but a second call
  // with the same `out` would append more walls and perks and replace the single-station links.
  Hud hud{e, rig};
  WallGuns(e, rig, L, out, hud);
  WeaponBox(e, rig, L, out, hud);
  UpgradeStation(e, L, out, hud);
  PerkMachines(e, rig, L, out, hud);
  GrenadeCrate(e, rig, L, out, hud);
}

}  // namespace scenes

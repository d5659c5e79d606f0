/*
 * Turns the constants of SkyCityDesign.h into shop objects in the current scene and hands back
 * pointers to them. The guns come first, then the door pairs, the stations that share the same
 * working record, and last the extra spawner. The map must already hold its player rig, gates and
 * zombie templates, since doors are tied to gates by name and the spawner takes the giant from
 * there. The map is also written to: the stair fence joins its solids.
 */
#include "scenes/skycity/SkyCityShop.h"

#include <algorithm>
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
#include "scenes/common/Primitives.h"
#include "scenes/common/Stations.h"
#include "scenes/skycity/SkyCity.h"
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
#include "zombies/Enemy.h"
#include "zombies/SceneObjectCounter.h"
#include "zombies/SpawnActivator.h"
#include "zombies/Spawner2.h"
#include "zombies/navigation.h"

using namespace platform;

namespace scenes {

using namespace skycity;

namespace {

}  // namespace

namespace {

// Order matters in the walls list: BuildSkyCityShop reads the built guns back by index, MP5 at 0
// and shotgun at 1.
StationsLayout Layout() {
  StationsLayout l;
  l.walls = {kWallMp5, kWallShotgun};
  l.keyboard = kWallM14Keyboard;
  l.boxCost = kBoxCost;
  l.boxAt = kBoxAt;
  l.boxYaw = kBoxYaw;
  l.boxGuns = kBoxGuns;
  l.upgradeAt = kUpgradeAt;
  l.upgradeYaw = kUpgradeYaw;
  l.perks = kPerks;
  l.grenadeCost = kGrenadeCost;
  l.grenadeAt = kGrenadeAt;
  l.grenadeYaw = kGrenadeYaw;
  return l;
}

}  // namespace

// The last value is the height plus 1.6, so a 3.5 m door gets 5.1 and a 2.4 m deck door 4.0,
// leaving the panel's top 1.6 m under its own floor level.
puerta* MakeDoor(Engine& e, PlayerRig& rig, const DoorDesign& d, int costo, AudioClipPtr clip) {
  // Sunk below the roof slab, where no walker or ray probe finds it.
  return MakeSaleDoor(e, rig, {d.name, d.at, d.width, d.height, d.yaw, d.height + 1.6f}, costo, std::move(clip));
}

SkyCityShop BuildSkyCityShop(Engine& e, SkyCityObjects& map) {
  SkyCityShop out;
  PlayerRig& rig = map.rig;
  ShopStations st = BeginShop(e, rig);
  out.rig = st.rig;
  out.guns = st.base;
  out.upgraded = st.up;
  const AudioClipPtr doorSound = DoorSound();

  // Doors, and each area's gate waits for its pair.
  for (const DoorPairDesign& pair : kDoorPairs) {
    puerta* a = MakeDoor(e, rig, pair.doors[0], pair.costo, doorSound);
    puerta* b = MakeDoor(e, rig, pair.doors[1], pair.costo, doorSound);
    // The doors point at each other so that one purchase can open both doorways.
    a->doorReference = b;
    b->doorReference = a;
    out.doors.push_back(a);
    out.doors.push_back(b);
    // Only the first door is stored, standing for the pair. No pair names the Plaza, so the start
    // area's gate gets no door here.
    for (SpawnActivator* gate : map.gates)
      if (gate->gameObject->name == std::string("Gate_") + pair.area) gate->puerta = a;
  }
  // The yard's stair to the deck is fenced: the deck opens only through its own doors.
  {
    static const MaterialPtr fence = Material::Make("stair fence", {0.25f, 0.26f, 0.28f, 1}, TextureKind::Grid, 0.15f);
    GameObject* go = e.CreateGameObject("StairFence");
    go->SetTag("Enviroment");
    // With the centre 1.1 m above the deck and a height of 2.2, the fence stands exactly on the
    // deck floor, from y 2.4 to 4.6.
    go->transform.SetPosition({-19.5f, kDeckHeight + 1.1f, kDeckFront + 0.3f});
    go->transform.SetLocalScale({3.4f, 2.2f, 0.12f});
    go->AddComponent<BoxCollider>();
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetPrimitive(PrimitiveType::Box);
    r->material = fence;
    map.solids.push_back(go);
  }

  BuildStations(e, rig, Layout(), st);
  out.mp5Wall = st.walls[0];
  out.shotgunWall = st.walls[1];
  out.keyboardWall = st.keyboardWall;
  out.box = st.box;
  out.upgrade = st.upgrade;
  out.perks = st.perks;
  out.grenades = st.grenades;

  // The extra spawner: a giant from the deck's corners once the ritual calls for it.
  {
    auto* s2 = e.CreateGameObject("Spawner2")->AddComponent<Spawner2>();
    // Without a giant template the spawner's enemy stays unset.
    if (map.zombies.giant) s2->enemy = map.zombies.giant->gameObject;
    // Two points are the deck's back corners, the middle one the plaza's south edge.
    for (Vector3 at : {Vector3{-kIn, kDeckHeight, kIn}, Vector3{0, 0, -kIn}, Vector3{kIn, kDeckHeight, kIn}}) {
      GameObject* point = e.CreateGameObject("Spawner2Point");
      point->transform.SetPosition(at);
      s2->spawnPoint.emplace_back(point);
    }
    // Doors are stored two per pair, so 4 and 5 are the Deck pair; reordering kDoorPairs would
    // change which doors are linked here.
    for (std::size_t i = 4; i < 6 && i < out.doors.size(); ++i) s2->puerta.emplace_back(out.doors[i]);
    out.extraSpawner = s2;
  }
  e.CreateGameObject("SceneObjectCounter")->AddComponent<SceneObjectCounter>();
  return out;
}

}  // namespace scenes

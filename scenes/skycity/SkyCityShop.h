#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "scenes/common/ShopRig.h"
#include "scenes/common/Stations.h"
#include "scenes/skycity/SkyCityDesign.h"

class BebidasXD;
class BoxController;
class BuildWeapon;
class BuyExplosive;
class BuyWeapon;
class BuyWeapon_Old;
class Shooter;
class Spawner2;
class puerta;

namespace platform {
class Engine;
}

namespace scenes {

struct PlayerRig;
struct SkyCityObjects;

/// What the map's shop is made of, for the scene checker, the tests and the bot.
struct SkyCityShop {
  ShopRig rig;
  /// Door pairs, pair by pair (kDoorPairs order), two doors each.
  std::vector<puerta*> doors;
  BuyWeapon* mp5Wall = nullptr;
  BuyWeapon* shotgunWall = nullptr;
  BuyWeapon_Old* keyboardWall = nullptr;
  BoxController* box = nullptr;
  BuildWeapon* upgrade = nullptr;
  /// In kPerks order.
  std::vector<BebidasXD*> perks;
  BuyExplosive* grenades = nullptr;
  /// Every gun the player can hold (the rig's two first) and their upgraded versions, same order.
  std::vector<Shooter*> guns;
  std::vector<Shooter*> upgraded;
  Spawner2* extraSpawner = nullptr;
};

/// One of the roof's doors (scenes/common/Stations.h), its panel sinking into the roof.
puerta* MakeDoor(platform::Engine& engine, PlayerRig& rig, const skycity::DoorDesign& design, int costo,
                 platform::AudioClipPtr clip);

/// Builds the shop of "UFPS_SkyCity" onto the map: guns in the player's holder, stations, doors
/// (and the gates' doors), HUD prompts and buttons.
SkyCityShop BuildSkyCityShop(platform::Engine& engine, SkyCityObjects& map);

}  // namespace scenes

#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "scenes/common/ShopRig.h"

class BebidasXD;
class BoxController;
class BuildWeapon;
class BuyExplosive;
class BuyWeapon;
class BuyWeapon_Old;
class Shooter;
class puerta;

namespace scenes {

struct PlayerRig;

/// Binds a button's or event's slot to a named operation of a component (nothing on a bad name).
void Bind(std::vector<platform::BoundOperation>& slot, platform::Component* target, const char* op,
          platform::Engine& engine);

/// A plain material that glows a little in its own colour.
platform::MaterialPtr Glow(const char* name, platform::Color c, float glow);

/// A station's root: at a place and facing, with its trigger volume (where the player stands).
platform::GameObject* StationRoot(platform::Engine& engine, const std::string& name, platform::Vector3 at, float yaw,
                                  platform::Vector3 volumeCenter, platform::Vector3 volumeSize);

/// A solid drawn part of a station: shot at and walked against like the level.
platform::GameObject* SolidPart(platform::Engine& engine, const char* name, platform::Transform* parent,
                                platform::PrimitiveType type, platform::Vector3 pos, platform::Vector3 size,
                                const platform::MaterialPtr& material);

/// A door for sale: the doorway's middle at floor level, its width and height, its facing (yaw 0
/// spans x, 90 spans z) and how far the panel sinks when bought (out of every walker's way).
struct SaleDoorDesign {
  const char* name;
  platform::Vector3 at;
  float width;
  float height;
  float yaw;
  float sink;
};

/// One door: a trigger volume across the doorway with the door component, its prompt and "OPEN"
/// button, the panel that blocks it (sinking when the trigger "open" fires) and the navigation
/// rebuild of the panel's travel that the opening clip calls at its end, so zombies path through.
puerta* MakeSaleDoor(platform::Engine& engine, PlayerRig& rig, const SaleDoorDesign& design, int costo,
                     platform::AudioClipPtr clip);

/// The door sound and the purchase sound.
platform::AudioClipPtr DoorSound();
platform::AudioClipPtr PurchaseSound();

/// A gun on a wall: the gun's name, price, where the board hangs and which way it faces (yaw of
/// the board's front, where the player stands).
struct WallGunDesign {
  const char* gun;
  int weaponCost;
  platform::Vector3 board;
  float yaw;
};

/// The perk machines: object name (picks the description), which drink, price, place, facing.
enum class Drink { Juggernaut, VelocidadCola, Powered, Chance };
struct PerkDesign {
  const char* name;
  Drink drink;
  int cost;
  platform::Vector3 at;
  float yaw;
};

/// Where a map puts its stations and what they cost.
struct StationsLayout {
  /// Two wall guns (bought at a board) and the keyboard board's gun.
  std::array<WallGunDesign, 2> walls;
  WallGunDesign keyboard;
  int boxCost = 0;
  platform::Vector3 boxAt;
  float boxYaw = 0;
  /// The guns the box draws from, in order.
  std::array<const char*, 6> boxGuns;
  platform::Vector3 upgradeAt;
  float upgradeYaw = 0;
  std::array<PerkDesign, 4> perks;
  int grenadeCost = 0;
  platform::Vector3 grenadeAt;
  float grenadeYaw = 0;
};

/// What the stations are made of, for the scene checker, the tests and the bot.
struct ShopStations {
  ShopRig rig;
  /// Every gun the player can hold (the rig's two first), their upgraded versions and sizes, same order.
  std::vector<Shooter*> base, up;
  std::vector<platform::Vector3> sizes;
  /// In the layout's order; none where the layout names no gun of the shop.
  std::vector<BuyWeapon*> walls;
  BuyWeapon_Old* keyboardWall = nullptr;
  BoxController* box = nullptr;
  BuildWeapon* upgrade = nullptr;
  /// In the layout's perk order.
  std::vector<BebidasXD*> perks;
  BuyExplosive* grenades = nullptr;
  /// The base gun of that name, or none.
  Shooter* Named(const std::string& name) const;
  /// Where the base gun of that name stands in `base` (and `up`, `sizes`), or none.
  std::optional<std::size_t> IndexOf(const std::string& name) const;
};

/// The shop's part of the player (drinking arm, perk icons, purchase counter) and the guns to sell.
ShopStations BeginShop(platform::Engine& engine, PlayerRig& rig);

/// The stations at the layout's places: wall guns, the box, the upgrade station, the perk machines
/// and the grenade crate, with their prompts and buttons.
void BuildStations(platform::Engine& engine, PlayerRig& rig, const StationsLayout& layout, ShopStations& stations);

}  // namespace scenes

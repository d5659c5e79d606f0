#pragma once
#include <vector>

#include "platform/core/Engine.h"

class BebidasXD;
class BoxController;
class BuildWeapon;
class BuyExplosive;
class BuyWeapon;
class BuyWeapon_Old;
class FindRocks;
class GrabSphere;
class PutTheRock;
class PutTheSphere;
class messageGift;
class puerta;

/// The map's stations and quest pieces as a player learns them: where they stand never changes
/// during a game, so they are gathered once per scene, not searched for every time.
class Stations {
 public:
  /// Gathers every station of the scene now loaded (in the scene's order).
  void Gather(const platform::Engine& engine);
  void Clear();

  /// The stations whose objects are active now, in the scene's order.
  std::vector<puerta*> Doors() const;
  std::vector<BuyWeapon*> WallGuns() const;
  /// The boards bought by key (or by their touch button): F the gun, T its ammunition.
  std::vector<BuyWeapon_Old*> KeyBoards() const;
  std::vector<BebidasXD*> Drinks() const;
  std::vector<BoxController*> Boxes() const;
  std::vector<BuildWeapon*> Upgrades() const;
  std::vector<BuyExplosive*> GrenadeCrates() const;

  /// The quest's pieces, active or not (a piece shows or hides its parts itself).
  std::vector<FindRocks*> Rocks() const;
  std::vector<PutTheRock*> Slots() const;
  GrabSphere* Sphere() const;
  PutTheSphere* Pedestal() const;
  messageGift* Gift() const;

 private:
  std::vector<platform::Ref<puerta>> doors_;
  std::vector<platform::Ref<BuyWeapon>> walls_;
  std::vector<platform::Ref<BuyWeapon_Old>> boards_;
  std::vector<platform::Ref<BebidasXD>> drinks_;
  std::vector<platform::Ref<BoxController>> boxes_;
  std::vector<platform::Ref<BuildWeapon>> upgrades_;
  std::vector<platform::Ref<BuyExplosive>> crates_;
  std::vector<platform::Ref<FindRocks>> rocks_;
  std::vector<platform::Ref<PutTheRock>> slots_;
  std::vector<platform::Ref<GrabSphere>> spheres_;
  std::vector<platform::Ref<PutTheSphere>> pedestals_;
  std::vector<platform::Ref<messageGift>> gifts_;
};

/*
 * Fills one list of references per kind of station or quest piece from a single scan of the scene,
 * then answers queries from those lists. Whether an object is active is tested at each query
 * rather than at the scan, so results follow the game's state without a new search. Until Gather
 * has run, and after Clear, list queries come back empty and single-piece queries null.
 */
#include "bot/Stations.h"

#include "quest/FindRocks.h"
#include "quest/GrabSphere.h"
#include "quest/PutTheRock.h"
#include "quest/PutTheSphere.h"
#include "quest/messageGift.h"
#include "shop/BebidasXD.h"
#include "shop/BoxController.h"
#include "shop/BuildWeapon.h"
#include "shop/BuyExplosive.h"
#include "shop/BuyWeapon.h"
#include "shop/BuyWeapon_Old.h"
#include "shop/puerta.h"

using namespace platform;

namespace {

template <class T>
void Take(const Engine& engine, std::vector<Ref<T>>& out) {
  out.clear();
  // The scan takes inactive objects too, so a station switched on later turns up in Active without
  // another Gather.
  for (T* c : engine.FindObjectsOfType<T>(true)) out.emplace_back(c);
}

// The stations whose objects are active now; all pieces; the last piece of a kind.
template <class T>
std::vector<T*> Active(const std::vector<Ref<T>>& list) {
  std::vector<T*> out;
  // A reference can have gone null since the scan, so it is tested before its gameObject is read.
  for (const Ref<T>& r : list)
    if (T* c = r.get(); c && c->gameObject->ActiveInHierarchy()) out.push_back(c);
  return out;
}

template <class T>
std::vector<T*> All(const std::vector<Ref<T>>& list) {
  std::vector<T*> out;
  for (const Ref<T>& r : list)
    if (T* c = r.get()) out.push_back(c);
  return out;
}

template <class T>
T* Last(const std::vector<Ref<T>>& list) {
  // Walks backwards past null references: for A, B, null it returns B.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (T* c = it->get()) return c;
  return nullptr;
}

}  // namespace

std::vector<puerta*> Stations::Doors() const { return Active(doors_); }
std::vector<BuyWeapon*> Stations::WallGuns() const { return Active(walls_); }
std::vector<BuyWeapon_Old*> Stations::KeyBoards() const { return Active(boards_); }
std::vector<BebidasXD*> Stations::Drinks() const { return Active(drinks_); }
std::vector<BoxController*> Stations::Boxes() const { return Active(boxes_); }
std::vector<BuildWeapon*> Stations::Upgrades() const { return Active(upgrades_); }
std::vector<BuyExplosive*> Stations::GrenadeCrates() const { return Active(crates_); }
std::vector<FindRocks*> Stations::Rocks() const { return All(rocks_); }
std::vector<PutTheRock*> Stations::Slots() const { return All(slots_); }
// Null when no live piece is held, so callers must check.
GrabSphere* Stations::Sphere() const { return Last(spheres_); }
PutTheSphere* Stations::Pedestal() const { return Last(pedestals_); }
messageGift* Stations::Gift() const { return Last(gifts_); }

// Each Take empties its list first, so gathering again replaces the entries instead of doubling
// them.
void Stations::Gather(const Engine& engine) {
  Take(engine, doors_);
  Take(engine, walls_);
  Take(engine, boards_);
  Take(engine, drinks_);
  Take(engine, boxes_);
  Take(engine, upgrades_);
  Take(engine, crates_);
  Take(engine, rocks_);
  Take(engine, slots_);
  Take(engine, spheres_);
  Take(engine, pedestals_);
  Take(engine, gifts_);
}

void Stations::Clear() {
  doors_.clear();
  walls_.clear();
  boards_.clear();
  drinks_.clear();
  boxes_.clear();
  upgrades_.clear();
  crates_.clear();
  rocks_.clear();
  slots_.clear();
  spheres_.clear();
  pedestals_.clear();
  gifts_.clear();
}

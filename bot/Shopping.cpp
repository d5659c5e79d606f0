#include "bot/Shopping.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "bot/BotMath.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "player/Player.h"
#include "shop/BebidasXD.h"
#include "shop/BoxController.h"
#include "shop/BuildWeapon.h"
#include "shop/BuyExplosive.h"
#include "shop/BuyWeapon.h"
#include "shop/BuyWeapon_Old.h"
#include "shop/puerta.h"
#include "weapons/GrenadeScript.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"

using namespace platform;
using Kind = Errand::Kind;

namespace {

// The place in front of a station where a player stands to use it: the middle of its volume, on the
// walkable floor at its bottom (a board hangs at eye height, a crate's top is no floor; a door's
// volume straddles the doorway: the side the bot can reach).
bool StandPoint(NavMesh& nav, const GameObject& station, Vector3 local, Vector3& out) {
  const auto* box = station.GetComponent<BoxCollider>();
  if (!box) return false;
  out = station.transform.TransformPoint(box->Center() + local - Vector3{0.0f, 0.5f * box->Size().y, 0.0f});
  Vector3 floor;
  if (nav.SamplePosition(out, floor, 1.0f)) out = floor;
  else out.y = station.transform.Position().y;
  return true;
}

// The feet get there: the path's end is at the spot (a stair's steps may leave the end a cell off,
// which the path calls partial).
bool Reachable(NavMesh& nav, Vector3 from, Vector3 to) {
  NavMeshPath path;
  if (!nav.CalculatePath(from, to, path) || path.status == NavMeshPathStatus::Invalid || path.corners.empty())
    return false;
  const Vector3 end = path.corners.back();
  return botmath::Flat(end, to) < 0.8f && std::fabs(end.y - to.y) < 0.8f;
}

// The order the drinks are bought in: more health first, then a second life, then faster fire,
// then faster reloads.
int DrinkRank(const std::string& name) {
  if (name == "Health") return 1;
  if (name == "Chance") return 4;
  if (name == "Powered") return 6;
  return 9;
}

bool Owned(const Player& p, const std::string& name) {
  return (name == "Health" && p.hasHealth) || (name == "FastHands" && p.hasFastHands) ||
         (name == "Powered" && p.hasPowered) || (name == "Chance" && p.hasChance);
}

// A door farther than this from a station is not the way to it.
constexpr float kDoorReach = 40.0f;

Errand Make(Kind kind, GameObject* station, GameObject* button, Vector3 at) {
  Errand e;
  e.station = station;
  e.button = button;
  e.standAt = at;
  e.kind = kind;
  e.active = true;
  return e;
}

}  // namespace

bool Shopping::Needs::Spare(int price) const { return player.points >= saveFor + price; }

bool Shopping::WallSells(const Shooter* gun) const {
  if (!gun) return false;
  for (BuyWeapon* wall : stations_.WallGuns())
    if (wall->weaponObject.get() == gun->gameObject) return true;
  for (BuyWeapon_Old* board : stations_.KeyBoards())
    if (board->weaponObject.get() == gun->gameObject) return true;
  return false;
}

float Shopping::Value(const Shooter* gun, bool full) const {
  if (!gun) return 0.0f;
  const float pellets = gun->typeOfWeapon == Shooter::Shotgun ? static_cast<float>(std::max(1, gun->ShotGunPerdigons)) : 1.0f;
  float dps = gun->damage * pellets / std::max(0.05f, gun->fireRate);
  // A shotgun's spread wastes pellets beyond a few metres; a launcher's blast hurts the thrower up close.
  if (gun->typeOfWeapon == Shooter::Shotgun) dps *= 0.8f;
  if (gun->typeOfWeapon == Shooter::Explosive) dps *= 0.3f;
  const bool fresh = full || !gun->HasStarted();
  const float rounds = static_cast<float>(fresh ? gun->balas + gun->reserva : gun->CargadorOculto + gun->ReservaOculto);
  const float fraction = std::min(1.0f, rounds * gun->damage * pellets / tuning_.fullLoadDamage);
  float v = dps * (0.25f + 0.75f * fraction);
  if (WallSells(gun)) v *= 1.3f;
  return v;
}

bool Shopping::NearlyDry(const WeaponController& w) {
  for (const Shooter* s : {w.arma1.get(), w.arma2.get()}) {
    if (!s) continue;
    if (!s->HasStarted() || s->CargadorOculto + s->ReservaOculto > s->balas) return false;
  }
  return true;
}

std::optional<Shopping::Needs> Shopping::Assess(GameObject& body, bool questBlocked) const {
  const Player* p = body.GetComponent<Player>();
  const WeaponController* w = body.GetComponent<WeaponController>();
  if (!p || !w) return std::nullopt;
  Shooter* a = w->arma1.get();
  Shooter* b = w->arma2.get();
  // The worse gun is the one worth less as it would be refilled (a wall gun running low is topped
  // up, not thrown away).
  const auto kept = [&](const Shooter* g) { return Value(g, WallSells(g)); };
  Shooter* worse = !b || (a && kept(a) <= kept(b)) ? a : b;
  Shooter* better = worse == a ? b : a;
  if (!better) better = worse;
  const bool dry = NearlyDry(*w);
  // Guns first: the quest's door waits while the better gun held has less than 60% of its rounds.
  const bool armed = !dry && better &&
                     (!better->HasStarted() || static_cast<float>(better->CargadorOculto + better->ReservaOculto) >
                                                   0.6f * static_cast<float>(better->balas + better->reserva));
  int saveFor = 0;
  if (questBlocked && armed)
    for (puerta* d : stations_.Doors())
      if (!d->isBought && d->buyButton && (saveFor == 0 || d->costo < saveFor)) saveFor = d->costo;
  return Needs{engine_.Service<NavMesh>(), *p, *w, body.transform.Position(), dry, worse, better, saveFor};
}

Errand Shopping::Choose(GameObject& body, bool questBlocked, const std::vector<const GameObject*>& avoid) const {
  const std::optional<Needs> needs = Assess(body, questBlocked);
  if (!needs) return {};
  const Needs& n = *needs;
  NavMesh& nav = n.nav;
  std::vector<Option> options;
  Walls(n, options);
  Drinks(n, options);
  Upgrade(n, options);
  Box(n, options);
  Grenades(n, body, options);
  const auto avoided = [&](const Option& o) {
    return std::find(avoid.begin(), avoid.end(), o.errand.station.get()) != avoid.end();
  };
  options.erase(std::remove_if(options.begin(), options.end(), avoided), options.end());
  std::stable_sort(options.begin(), options.end(), [](const Option& x, const Option& y) {
    return x.rank != y.rank ? x.rank < y.rank : x.dist < y.dist;
  });
  // The best station the feet reach; those ranked above it but out of reach want a door.
  std::vector<Option> wanted;
  const Option* best = nullptr;
  for (const Option& o : options) {
    if (Reachable(nav, n.here, o.errand.standAt)) {
      best = &o;
      break;
    }
    wanted.push_back(o);
  }
  std::vector<Option> doors;
  Doors(n, wanted, doors);
  doors.erase(std::remove_if(doors.begin(), doors.end(), avoided), doors.end());
  for (const Option& d : doors)
    if (!best || d.rank < best->rank || (d.rank == best->rank && d.dist < best->dist)) best = &d;
  return best ? best->errand : Errand{};
}

void Shopping::Walls(const Needs& n, std::vector<Option>& out) const {
  for (BuyWeapon* wall : stations_.WallGuns())
    if (wall->sr && wall->buyButton)
      Wall(n, wall->gameObject, wall->buyButton->gameObject, wall->sr.get(), wall->weaponCost, true, out);
  // A board sells ammunition only for the gun bought at it.
  for (BuyWeapon_Old* board : stations_.KeyBoards())
    if (board->sr && board->buyButton)
      Wall(n, board->gameObject, board->buyButton->gameObject, board->sr.get(), board->weaponCost, board->isBought, out);
}

void Shopping::Wall(const Needs& n, GameObject* station, GameObject* button, const Shooter* gun, int cost,
                    bool sellsAmmo, std::vector<Option>& out) const {
  Vector3 at;
  if (!StandPoint(n.nav, *station, {}, at)) return;
  const float d = Vector3::Distance(n.here, at);
  const bool carried = n.weapons.arma1.get() == gun || n.weapons.arma2.get() == gun;
  if (carried) {
    // Ammunition when the reserve runs low (or every gun is dry) and the price is there.
    const bool low = gun->ReservaOculto < static_cast<int>(tuning_.lowAmmoShare * static_cast<float>(gun->reserva));
    const int price = cost / 2;
    if (!sellsAmmo || !(low || n.dry) || n.player.points < price) return;
    Errand e = Make(Kind::Ammo, station, button, at);
    e.urgent = n.dry;
    out.push_back({n.dry ? 0 : 2, d, price, e});
  } else if (Value(gun, true) > 1.15f * Value(n.worse, WallSells(n.worse)) && n.Spare(cost + (n.dry ? 0 : 250))) {
    // A better gun in place of the worse one held (as it would be refilled, where a wall sells its
    // ammunition: a gun running low wants ammunition, not a swap); with points to spare it comes before ammunition
    // for a weaker one, and the better of two such guns is worth a longer walk.
    Errand e = Make(Kind::Gun, station, button, at);
    e.inHand = n.worse;
    e.urgent = n.dry;
    const float worth = std::max(1.0f, Value(gun, true));
    out.push_back({n.dry ? 0 : n.Spare(cost + 3000) ? 2 : 3, d * 90000.0f / (worth * worth), cost, e});
  }
}

void Shopping::Drinks(const Needs& n, std::vector<Option>& out) const {
  for (BebidasXD* m : stations_.Drinks()) {
    const std::string& name = m->gameObject->name;
    // Health keeps the bot alive long enough to finish anything: it is never put off for a door.
    if (!m->buyButton || Owned(n.player, name) || (name == "Health" ? n.player.points < m->cost : !n.Spare(m->cost)))
      continue;
    Vector3 at;
    if (!StandPoint(n.nav, *m->gameObject, {}, at)) continue;
    // With points to spare a drink comes before topping up the ammunition (Juggernaut before a
    // second gun all the same).
    const int rank = DrinkRank(name) + (n.player.points >= m->cost + 1500 ? 0 : name == "Health" ? 1 : 2);
    out.push_back({rank, Vector3::Distance(n.here, at), m->cost, Make(Kind::Perk, m->gameObject, m->buyButton->gameObject, at)});
  }
}

void Shopping::Upgrade(const Needs& n, std::vector<Option>& out) const {
  // The held gun whose upgrade adds the most (a gun whose upgrade is already held is not upgraded
  // again): it doubles the damage and comes back full, so with the guns dry it is the best refill.
  Shooter* pick = nullptr;
  float gain = 0.0f;
  for (Shooter* s : {n.weapons.arma1.get(), n.weapons.arma2.get()}) {
    if (!s || !s->updatedWeapon) continue;
    const Shooter* up = s->updatedWeapon.get();
    if (up == n.weapons.arma1.get() || up == n.weapons.arma2.get()) continue;
    const float g = Value(up, true) - Value(s);
    if (g > gain) {
      gain = g;
      pick = s;
    }
  }
  const int price = BuildWeapon::kCost + (n.dry ? 0 : 500);
  if (!pick || !n.Spare(price)) return;
  const int rank = n.dry ? -1 : n.Spare(BuildWeapon::kCost + 1500) ? 1 : 5;
  for (BuildWeapon* u : stations_.Upgrades()) {
    Vector3 at;
    if (u->operate || !u->buildButton || !u->takeButton || !StandPoint(n.nav, *u->gameObject, {}, at)) continue;
    Errand e = Make(Kind::Upgrade, u->gameObject, u->buildButton->gameObject, at);
    e.collect = u->takeButton->gameObject;
    e.inHand = pick;
    e.urgent = n.dry;
    out.push_back({rank, Vector3::Distance(n.here, at), price, e});
  }
}

void Shopping::Box(const Needs& n, std::vector<Option>& out) const {
  for (BoxController* box : stations_.Boxes()) {
    Vector3 at;
    const int price = box->weaponCost + 1500;
    if (box->hasBought || !box->buy || !box->takeWeapon || !n.Spare(price) || !StandPoint(n.nav, *box->gameObject, {}, at))
      continue;
    // Worth a try while at least a third of the guns it shows would beat the worse gun held, and
    // with points to spare while any would (nothing else is left to buy then).
    int beats = 0;
    for (const Ref<Shooter>& s : box->shooters)
      if (Value(s.get(), true) > kBetterBy * Value(n.worse)) ++beats;
    const bool rich = n.Spare(box->weaponCost + 4000);
    const bool weak = beats * 3 >= static_cast<int>(box->shooters.size());
    if (beats == 0 || !(weak || rich)) continue;
    // A weak gun held and points to spare: a try at the box comes with topping up the ammunition.
    const int rank = weak && rich ? 2 : 8;
    Errand e = Make(Kind::Box, box->gameObject, box->buy->gameObject, at);
    e.collect = box->takeWeapon->gameObject;
    out.push_back({rank, Vector3::Distance(n.here, at), price, e});
  }
}

void Shopping::Grenades(const Needs& n, GameObject& body, std::vector<Option>& out) const {
  // Grenades when the stock is nearly gone; with the guns dry they are what the points still buy.
  const auto* nades = body.GetComponent<GrenadeScript>();
  if (!nades || nades->quantity > 1) return;
  for (BuyExplosive* crate : stations_.GrenadeCrates()) {
    Vector3 at;
    if (!crate->buyButton || !n.Spare(crate->GrenadeCost + (n.dry ? 0 : 500)) || !StandPoint(n.nav, *crate->gameObject, {}, at))
      continue;
    Errand e = Make(Kind::Grenades, crate->gameObject, crate->buyButton->gameObject, at);
    e.urgent = n.dry;
    out.push_back({n.dry ? 1 : 10, Vector3::Distance(n.here, at), crate->GrenadeCost, e});
  }
}

void Shopping::Doors(const Needs& n, const std::vector<Option>& wanted, std::vector<Option>& out) const {
  NavMesh& nav = engine_.Service<NavMesh>();
  const std::vector<puerta*> doors = stations_.Doors();
  // A door is bought from the side the feet reach.
  auto offer = [&](puerta* d, int rank, float beyond) {
    for (float side : {-1.4f, 1.4f}) {
      Vector3 at;
      if (!StandPoint(n.nav, *d->gameObject, {0, 0, side}, at) || !Reachable(nav, n.here, at)) continue;
      out.push_back({rank, Vector3::Distance(n.here, at) + beyond, d->costo,
                     Make(Kind::Door, d->gameObject, d->buyButton->gameObject, at)});
    }
  };
  // The quest's door first while the quest waits on it.
  if (n.saveFor > 0)
    for (puerta* d : doors)
      if (!d->isBought && d->buyButton && d->costo == n.saveFor && n.player.points >= d->costo) offer(d, 3, 0.0f);
  // The door nearest a wanted station is worth what the station is, once the points pay for both.
  for (const Option& o : wanted) {
    puerta* nearest = nullptr;
    float near = kDoorReach;
    for (puerta* d : doors) {
      if (d->isBought || !d->buyButton) continue;
      const float dist = Vector3::Distance(d->gameObject->transform.Position(), o.errand.standAt);
      if (dist < near) {
        near = dist;
        nearest = d;
      }
    }
    if (nearest && n.Spare(nearest->costo + o.price)) offer(nearest, o.rank, near);
  }
}

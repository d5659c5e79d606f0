#include "bot/Errands.h"

#include <algorithm>
#include <cstring>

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
#include "shop/puerta.h"
#include "weapons/GrenadeScript.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"

using namespace platform;
using botmath::Angles;

namespace {

// The place in front of a station where a player stands to use it: the middle of its volume, on the
// floor (a door's volume straddles the doorway: the side the bot can reach).
bool StandPoint(const GameObject& station, Vector3 local, Vector3& out) {
  const auto* box = station.GetComponent<BoxCollider>();
  if (!box) return false;
  out = station.transform.TransformPoint(box->Center() + local);
  out.y = station.transform.Position().y;
  return true;
}

bool Reachable(NavMesh& nav, Vector3 from, Vector3 to) {
  NavMeshPath path;
  if (!nav.CalculatePath(from, to, path) || path.status != NavMeshPathStatus::Complete || path.corners.empty())
    return false;
  const Vector3 end = path.corners.back();
  return Vector3{end.x - to.x, 0.0f, end.z - to.z}.magnitude() < 0.8f;
}

bool Shown(const Ref<GameObject>& go) { return go && go->ActiveInHierarchy(); }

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

// Seconds a paid station may take to show its take button before the bot gives up on it.
constexpr float kCollectWait = 12.0f;

}  // namespace

void Errands::Reset() {
  errand_ = Errand{};
  path_.clear();
  cooldown_ = 0.0f;
}

bool Errands::WallSells(const Shooter* gun) const {
  if (!gun) return false;
  for (BuyWeapon* wall : stations_.WallGuns())
    if (wall->weaponObject.get() == gun->gameObject) return true;
  return false;
}

float Errands::Value(const Shooter* gun, bool full) const {
  if (!gun) return 0.0f;
  const float pellets = gun->typeOfWeapon == Shooter::Shotgun ? static_cast<float>(std::max(1, gun->ShotGunPerdigons)) : 1.0f;
  float dps = gun->damage * pellets / std::max(0.05f, gun->fireRate);
  // A shotgun's spread wastes pellets beyond a few metres; a launcher's blast hurts the thrower up close.
  if (gun->typeOfWeapon == Shooter::Shotgun) dps *= 0.8f;
  if (gun->typeOfWeapon == Shooter::Explosive) dps *= 0.3f;
  const bool fresh = full || !gun->HasStarted();
  const float rounds = static_cast<float>(fresh ? gun->balas + gun->reserva : gun->CargadorOculto + gun->ReservaOculto);
  const float fraction = std::min(1.0f, rounds * gun->damage * pellets / 6000.0f);
  float v = dps * (0.25f + 0.75f * fraction);
  if (WallSells(gun)) v *= 1.3f;
  return v;
}

bool Errands::NearlyDry(const WeaponController& w) {
  for (const Shooter* s : {w.arma1.get(), w.arma2.get()}) {
    if (!s) continue;
    if (!s->HasStarted() || s->CargadorOculto + s->ReservaOculto > s->balas) return false;
  }
  return true;
}

const Shooter* Errands::BoxOffer() const {
  const auto* box = errand_.station ? errand_.station->GetComponent<BoxController>() : nullptr;
  if (!box || box->rw < 0 || box->rw >= static_cast<int>(box->shooters.size())) return nullptr;
  return box->shooters[static_cast<std::size_t>(box->rw)].get();
}

const char* Errands::NextTap(const WeaponController* weapons) {
  if (!errand_.active || !weapons || weapons->s) return nullptr;
  Shooter* held = weapons->Active();
  Shooter* other = weapons->a1s ? weapons->arma2.get() : weapons->arma1.get();
  const Ref<GameObject>& button = errand_.collecting ? errand_.collect : errand_.button;
  if (!Shown(button)) return nullptr;
  if (errand_.collecting && errand_.kind == Kind::Box) {
    // The box's offer, seen in it: taken when it beats a gun held (the worse one is handed over;
    // a gun already held is refilled by taking it again).
    const Shooter* offer = BoxOffer();
    Shooter* worse = Value(held) <= Value(other) ? held : other;
    Shooter* same = offer && held && offer == held ? held : offer && other && offer == other ? other : nullptr;
    const Shooter* against = same ? same : worse;
    if (!offer || Value(offer, true) <= 1.1f * Value(against)) {
      errand_.active = false;  // nothing better on offer: walk away
      cooldown_ = 1.5f;
      return nullptr;
    }
    errand_.inHand = same ? nullptr : Ref<Shooter>(worse);
  }
  if (errand_.inHand && held != errand_.inHand.get() && other == errand_.inHand.get()) return "SwitchButton";
  return button->name.c_str();
}

void Errands::Tapped(const char* tapped) {
  if (!errand_.active || std::strcmp(tapped, "SwitchButton") == 0) return;
  ++taps_;
  if (!errand_.collecting && (errand_.kind == Kind::Box || errand_.kind == Kind::Upgrade)) {
    errand_.collecting = true;
    errand_.waited = 0.0f;
    errand_.inHand = nullptr;
    return;
  }
  errand_.active = false;
  cooldown_ = 1.5f;
}

void Errands::Update(GameObject& body, bool lull, long frame, float dt, bool questBlocked) {
  if (cooldown_ > 0.0f) cooldown_ -= dt;
  // An errand that fights keep interrupting is given up after a while all the same.
  if (errand_.active && !errand_.collecting && (age_ += dt) > 60.0f) {
    errand_.active = false;
    cooldown_ = 4.0f;
  }
  if (frame % 15 != 0) return;
  const WeaponController* w = body.GetComponent<WeaponController>();
  // Dry guns cannot wait for a lull, nor for the rest after the last errand, nor for another errand.
  const bool dry = w && NearlyDry(*w);
  if (errand_.active && !dry) errand_.urgent = false;
  if (errand_.active && !(dry && !errand_.urgent)) return;
  if (cooldown_ <= 0.0f && (lull || dry)) Choose(body, questBlocked);
}

void Errands::Choose(GameObject& body, bool questBlocked) {
  const Player* p = body.GetComponent<Player>();
  WeaponController* w = body.GetComponent<WeaponController>();
  if (!p || !w) return;
  NavMesh& nav = engine_.Service<NavMesh>();
  const Vector3 here = body.transform.Position();
  const bool dry = NearlyDry(*w);
  // Best errand so far: lower rank first, then nearer.
  int bestRank = 1000;
  float bestDist = 1e9f;
  Errand best;
  // Stations wanted but out of reach (behind a door not bought yet).
  std::vector<Vector3> wanted;
  auto offer = [&](int rank, Kind kind, GameObject* station, GameObject* button, Vector3 at, float dist = -1.0f) {
    if (!station || !button) return false;
    const float d = dist >= 0.0f ? dist : Vector3::Distance(here, at);
    if (rank > bestRank || (rank == bestRank && d >= bestDist)) return true;
    if (!Reachable(nav, here, at)) {
      if (kind != Kind::Door) wanted.push_back(at);
      return false;
    }
    bestRank = rank;
    bestDist = d;
    best = Errand{};
    best.station = station;
    best.button = button;
    best.standAt = at;
    best.kind = kind;
    best.active = true;
    return true;
  };
  // While the quest waits on a door, the points go to the cheapest door first: other purchases
  // only from what is left over.
  const std::vector<puerta*> doors = stations_.Doors();
  Shooter* a = w->arma1.get();
  Shooter* b = w->arma2.get();
  Shooter* worse = !b || (a && Value(a) <= Value(b)) ? a : b;
  Shooter* better = worse == a ? b : a;
  if (!better) better = worse;
  // Guns first: the quest's door waits while the better gun held runs low.
  const bool armed = !dry && Value(better) > 0.6f * Value(better, true);
  int saveFor = 0;
  if (questBlocked && armed)
    for (puerta* d : doors)
      if (!d->isBought && d->buyButton && (saveFor == 0 || d->costo < saveFor)) saveFor = d->costo;
  const auto spare = [&](int price) { return p->points >= saveFor + price; };

  for (BuyWeapon* wall : stations_.WallGuns()) {
    if (!wall->sr || !wall->buyButton) continue;
    Vector3 at;
    if (!StandPoint(*wall->gameObject, {}, at)) continue;
    const Shooter* gun = wall->sr.get();
    const bool carried = w->Arma1.get() == wall->weaponObject.get() || w->Arma2.get() == wall->weaponObject.get();
    if (carried) {
      // Ammunition when the reserve runs low (or every gun is dry) and the price is there.
      const bool low = gun->ReservaOculto < static_cast<int>(tuning_.lowAmmoShare * static_cast<float>(gun->reserva));
      if ((low || dry) && p->points >= wall->weaponCost / 2 && offer(dry ? 0 : 2, Kind::Ammo, wall->gameObject,
                                                                     wall->buyButton->gameObject, at))
        if (best.station.get() == wall->gameObject) best.urgent = dry;
    } else if (Value(gun, true) > 1.15f * Value(worse) && spare(wall->weaponCost + (dry ? 0 : 250))) {
      // A better gun in place of the worse one held.
      if (offer(dry ? 0 : 3, Kind::Gun, wall->gameObject, wall->buyButton->gameObject, at) &&
          best.station.get() == wall->gameObject) {
        best.inHand = worse;
        best.urgent = dry;
      }
    }
  }
  for (BebidasXD* m : stations_.Drinks()) {
    const std::string& n = m->gameObject->name;
    // Health keeps the bot alive long enough to finish anything: it is never put off for a door.
    if (!m->buyButton || Owned(*p, n) || (n == "Health" ? p->points < m->cost : !spare(m->cost))) continue;
    Vector3 at;
    // With points to spare a drink comes before topping up the ammunition.
    const int rank = DrinkRank(n) + (p->points >= m->cost + 1500 ? 0 : 2);
    if (StandPoint(*m->gameObject, {}, at)) offer(rank, Kind::Perk, m->gameObject, m->buyButton->gameObject, at);
  }
  // The upgrade doubles the damage of the better gun held.
  if (better && better->updatedWeapon && spare(BuildWeapon::kCost + 500))
    for (BuildWeapon* u : stations_.Upgrades()) {
      Vector3 at;
      if (u->operate || !u->buildButton || !u->takeButton || !StandPoint(*u->gameObject, {}, at)) continue;
      if (offer(5, Kind::Upgrade, u->gameObject, u->buildButton->gameObject, at) && best.station.get() == u->gameObject) {
        best.collect = u->takeButton->gameObject;
        best.inHand = better;
      }
    }
  // The box for a chance at something better than the worse gun held.
  for (BoxController* box : stations_.Boxes()) {
    Vector3 at;
    if (box->hasBought || !box->buy || !box->takeWeapon || !spare(box->weaponCost + 1500) || Value(worse) > 450.0f ||
        !StandPoint(*box->gameObject, {}, at))
      continue;
    // Rich enough, a try at the box comes before topping up the ammunition.
    const int rank = spare(box->weaponCost + 4000) ? 1 : 8;
    if (offer(rank, Kind::Box, box->gameObject, box->buy->gameObject, at) && best.station.get() == box->gameObject)
      best.collect = box->takeWeapon->gameObject;
  }
  // Grenades when the stock is nearly gone.
  const auto* nades = body.GetComponent<GrenadeScript>();
  if (nades && nades->quantity <= 1)
    for (BuyExplosive* crate : stations_.GrenadeCrates()) {
      Vector3 at;
      if (crate->buyButton && spare(crate->GrenadeCost + 500) && StandPoint(*crate->gameObject, {}, at))
        offer(10, Kind::Grenades, crate->gameObject, crate->buyButton->gameObject, at);
    }
  // Doors: toward a station wanted but out of reach (the door nearest it), or the quest's.
  for (puerta* d : doors) {
    if (d->isBought || !d->buyButton) continue;
    // Saving for the quest's door, the spare change is not needed.
    if (p->points < d->costo + (saveFor > 0 ? 0 : 150)) continue;
    float near = 1e9f;
    for (const Vector3& s : wanted) near = std::min(near, Vector3::Distance(d->gameObject->transform.Position(), s));
    const bool forQuest = saveFor > 0 && d->costo == saveFor;
    if (!forQuest && near > 40.0f) continue;
    for (float side : {-1.4f, 1.4f}) {
      Vector3 at;
      if (!StandPoint(*d->gameObject, {0, 0, side}, at)) continue;
      offer(forQuest ? 3 : 7, Kind::Door, d->gameObject, d->buyButton->gameObject, at, forQuest ? -1.0f : near);
    }
  }
  if (!best.active) return;
  errand_ = best;
  path_.clear();
  repathIn_ = 0.0f;
  stuck_ = 0.0f;
  best_ = 1e9f;
  age_ = 0.0f;
}

bool Errands::Heading(const Transform& body, float dt, long frame, float& yawErr, bool& arrived) {
  yawErr = 0.0f;
  arrived = false;
  if (!errand_.active || !errand_.station || !errand_.station->ActiveInHierarchy()) {
    errand_.active = false;
    return false;
  }
  const Vector3 here = body.Position();
  const float left = Vector3{errand_.standAt.x - here.x, 0.0f, errand_.standAt.z - here.z}.magnitude();
  if (errand_.collecting) {
    // Paid: wait at the station for the take button (walking back if a fight pushed the bot off).
    errand_.waited += dt;
    age_ = 0.0f;
    if (errand_.waited > kCollectWait) {
      errand_.active = false;
      cooldown_ = 1.5f;
      return false;
    }
  }
  // Back from a fight (which may have pushed the bot back): progress counts from here.
  if (frame > walkedFrame_ + 1) {
    best_ = left;
    stuck_ = 0.0f;
  }
  walkedFrame_ = frame;
  if (left < best_ - 0.3f || left < 0.7f) {
    best_ = left;
    stuck_ = 0.0f;
  } else {
    stuck_ += dt;
  }
  // Lost or stuck: give it up for a while.
  if (stuck_ > 4.0f) {
      errand_.active = false;
    cooldown_ = errand_.urgent ? 1.0f : 8.0f;
    return false;
  }
  if (left < 0.7f) {
    // At the station with nothing to tap (the purchase went through, or the station has nothing to
    // sell now): done.
    const bool waiting = errand_.collecting || Shown(errand_.button);
    errand_.idle = waiting ? 0.0f : errand_.idle + dt;
    if (errand_.idle > 1.0f) {
      errand_.active = false;
      cooldown_ = 1.5f;
      return false;
    }
    arrived = true;
    return true;
  }
  repathIn_ -= dt;
  if (repathIn_ <= 0.0f || path_.empty()) {
    repathIn_ = 0.5f;
    NavMeshPath path;
    path_.clear();
    if (engine_.Service<NavMesh>().CalculatePath(here, errand_.standAt, path)) path_ = path.corners;
  }
  Vector3 next = errand_.standAt;
  for (const Vector3& c : path_)
    if (Vector3{c.x - here.x, 0.0f, c.z - here.z}.magnitude() > 0.6f) {
      next = c;
      break;
    }
  float pitch;
  Angles(body.InverseTransformDirection(Vector3{next.x - here.x, 0.0f, next.z - here.z}), yawErr, pitch);
  return true;
}

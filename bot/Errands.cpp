#include "bot/Errands.h"

#include "bot/BotMath.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "player/Player.h"
#include "shop/BebidasXD.h"
#include "shop/BuyWeapon.h"
#include "shop/puerta.h"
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
  out = station.transform.TransformPoint(box->center + local);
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

}  // namespace

void Errands::Reset() {
  errand_ = Errand{};
  path_.clear();
  cooldown_ = 0.0f;
}

const char* Errands::ShownButton() const {
  return errand_.button && errand_.button->ActiveInHierarchy() ? buttonName_.c_str() : nullptr;
}

void Errands::Tapped() {
  ++taps_;
  errand_.active = false;
  cooldown_ = 1.5f;
}

void Errands::Update(GameObject& body, bool lull, long frame, float dt, bool questBlocked) {
  if (cooldown_ > 0.0f) cooldown_ -= dt;
  if (lull && !errand_.active && cooldown_ <= 0.0f && frame % 15 == 0) Choose(body, questBlocked);
}

void Errands::Choose(GameObject& body, bool questBlocked) {
  const Player* p = body.GetComponent<Player>();
  const WeaponController* w = body.GetComponent<WeaponController>();
  if (!p || !w) return;
  NavMesh& nav = engine_.Service<NavMesh>();
  const Vector3 here = body.transform.Position();
  // Best errand so far: lower rank first, then nearer.
  int bestRank = 1000;
  float bestDist = 1e9f;
  Errand best;
  auto offer = [&](int rank, GameObject* station, GameObject* button, Vector3 at) {
    if (!station || !button) return;
    const float d = Vector3::Distance(here, at);
    if (rank > bestRank || (rank == bestRank && d >= bestDist)) return;
    if (!Reachable(nav, here, at)) return;
    bestRank = rank;
    bestDist = d;
    best = Errand{station, button, at, true};
  };
  // While the quest waits on a door, the points go to the cheapest door first: other purchases
  // only from what is left over.
  const std::vector<puerta*> doors = engine_.FindObjectsOfType<puerta>();
  int saveFor = 0;
  if (questBlocked)
    for (puerta* d : doors)
      if (!d->isBought && d->buyButton && (saveFor == 0 || d->costo < saveFor)) saveFor = d->costo;
  const auto spare = [&](int price) { return p->points >= saveFor + price; };
  const auto carried = [&](const GameObject* gun) { return gun && (w->Arma1.get() == gun || w->Arma2.get() == gun); };
  bool carriesWallGun = false;
  const std::vector<BuyWeapon*> walls = engine_.FindObjectsOfType<BuyWeapon>();
  for (BuyWeapon* wall : walls)
    if (wall->weaponObject && carried(wall->weaponObject.get())) carriesWallGun = true;
  for (BuyWeapon* wall : walls) {
    if (!wall->sr || !wall->buyButton) continue;
    Vector3 at;
    if (!StandPoint(*wall->gameObject, {}, at)) continue;
    const Shooter* gun = wall->sr.get();
    if (carried(wall->weaponObject.get())) {
      // Ammunition when the reserve runs low and the price is there.
      if (gun->ReservaOculto < static_cast<int>(tuning_.lowAmmoShare * static_cast<float>(gun->reserva)) &&
          p->points >= wall->weaponCost / 2)
        offer(0, wall->gameObject, wall->buyButton->gameObject, at);
    } else if (!carriesWallGun && spare(wall->weaponCost + 250)) {
      offer(1, wall->gameObject, wall->buyButton->gameObject, at);
    }
  }
  const bool drankOne = p->hasHealth || p->hasFastHands || p->hasPowered || p->hasChance;
  int doorsBought = 0;
  for (puerta* d : doors) doorsBought += d->isBought ? 1 : 0;
  for (puerta* d : doors) {
    if (d->isBought || !d->buyButton) continue;
    // Saving for the quest's door, the spare change is not needed.
    if (p->points < d->costo + (saveFor > 0 ? 0 : 150)) continue;
    // After the first door the points are saved for a drink.
    if (doorsBought > 0 && !drankOne) continue;
    // The side of the doorway the bot stands on; cheaper doors first.
    for (float side : {-1.4f, 1.4f}) {
      Vector3 at;
      if (!StandPoint(*d->gameObject, {0, 0, side}, at)) continue;
      offer(2, d->gameObject, d->buyButton->gameObject, at);
    }
  }
  for (BebidasXD* m : engine_.FindObjectsOfType<BebidasXD>()) {
    const std::string& n = m->gameObject->name;
    // Health keeps the bot alive long enough to finish anything: it is never put off for a door.
    if (!m->buyButton || (n == "Health" ? p->points < m->cost : !spare(m->cost))) continue;
    const bool owned = (n == "Health" && p->hasHealth) || (n == "FastHands" && p->hasFastHands) ||
                       (n == "Powered" && p->hasPowered) || (n == "Chance" && p->hasChance);
    if (owned) continue;
    Vector3 at;
    if (!StandPoint(*m->gameObject, {}, at)) continue;
    offer(n == "Health" ? 3 : 5, m->gameObject, m->buyButton->gameObject, at);
  }
  if (!best.active) return;
  errand_ = best;
  buttonName_ = errand_.button->name;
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
  age_ += dt;
  // Back from a fight (which may have pushed the bot back): progress counts from here.
  if (frame > walkedFrame_ + 1) {
    best_ = left;
    stuck_ = 0.0f;
  }
  walkedFrame_ = frame;
  if (left < best_ - 0.3f) {
    best_ = left;
    stuck_ = 0.0f;
  } else {
    stuck_ += dt;
  }
  // Lost or stuck: give it up for a while.
  if (stuck_ > 4.0f || age_ > 45.0f) {
    errand_.active = false;
    cooldown_ = 8.0f;
    return false;
  }
  if (left < 0.7f) {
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

#include "bot/Errands.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "bot/BotMath.h"
#include "platform/nav/NavMesh.h"
#include "shop/BoxController.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"

using namespace platform;
using botmath::Angles;

namespace {

bool Shown(const Ref<GameObject>& go) { return go && go->ActiveInHierarchy(); }

const char* KindName(Errand::Kind k) {
  static const char* const names[] = {"ammunition", "gun", "door", "perk", "upgrade", "box", "grenades"};
  return names[static_cast<int>(k)];
}

// Seconds a paid station may take to show its take button before the bot gives up on it.
constexpr float kCollectWait = 12.0f;
// Seconds a station the bot could not get to is left alone (the way there may be blocked).
constexpr float kShunSeconds = 60.0f;

}  // namespace

void Errands::Reset() {
  errand_ = Errand{};
  shunned_.clear();
  path_.clear();
  cooldown_ = 0.0f;
}

void Errands::Trace(const Errand& e, std::string_view what) {
  std::string line = "bot: ";
  line += KindName(e.kind);
  line += ' ';
  line += what;
  line += ' ';
  line += e.station ? e.station->name : std::string("?");
  engine_.log.Info(line);
}

void Errands::GiveUp(std::string_view why, float rest, bool shun) {
  Trace(errand_, why);
  errand_.active = false;
  cooldown_ = rest;
  if (shun && errand_.station) shunned_.emplace_back(errand_.station, kShunSeconds);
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
  if (errand_.collecting && errand_.kind == Errand::Kind::Box) {
    // The box's offer, seen in it: taken when it beats a gun held (the worse one is handed over;
    // a gun already held is refilled by taking it again).
    const Shooter* offer = BoxOffer();
    Shooter* worse = shopping_.Value(held) <= shopping_.Value(other) ? held : other;
    Shooter* same = offer && held && offer == held ? held : offer && other && offer == other ? other : nullptr;
    const Shooter* against = same ? same : worse;
    if (!offer || shopping_.Value(offer, true) <= Shopping::kBetterBy * shopping_.Value(against)) {
      GiveUp("walks away from", 1.5f);  // nothing better on offer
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
  Trace(errand_, std::string("taps ") + tapped + " at");
  if (!errand_.collecting && (errand_.kind == Errand::Kind::Box || errand_.kind == Errand::Kind::Upgrade)) {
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
  for (auto& shun : shunned_) shun.second -= dt;
  shunned_.erase(std::remove_if(shunned_.begin(), shunned_.end(), [](const auto& s) { return s.second <= 0.0f; }),
                 shunned_.end());
  // An errand that fights keep interrupting is given up after a while all the same.
  if (errand_.active && !errand_.collecting && (age_ += dt) > 60.0f) GiveUp("gives up (too long) on", 4.0f, true);
  if (frame % 15 != 0) return;
  const WeaponController* w = body.GetComponent<WeaponController>();
  // Dry guns cannot wait for a lull, nor for the rest after the last errand, nor for another errand.
  const bool dry = w && Shopping::NearlyDry(*w);
  if (errand_.active && !dry) errand_.urgent = false;
  if (errand_.active && (errand_.collecting || !(dry && !errand_.urgent))) return;
  if (cooldown_ <= 0.0f && (lull || dry)) {
    std::vector<const GameObject*> avoid;
    for (const auto& [station, left] : shunned_) avoid.push_back(station.get());
    Errand next = shopping_.Choose(body, questBlocked, avoid);
    if (!next.active) return;
    // The same errand again (now urgent, say) keeps its walk.
    if (errand_.active && next.station == errand_.station && next.kind == errand_.kind) {
      errand_.urgent = next.urgent;
      return;
    }
    Trace(next, next.urgent ? "walks (urgent) to" : "walks to");
    errand_ = next;
    path_.clear();
    repathIn_ = 0.0f;
    stuck_ = 0.0f;
    best_ = 1e9f;
    age_ = 0.0f;
  }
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
      GiveUp("gives up waiting at", 1.5f);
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
    GiveUp("gives up (stuck) on", errand_.urgent ? 1.0f : 8.0f, true);
    return false;
  }
  if (left < 0.7f) {
    // At the station with nothing to tap (the purchase went through, or the station has nothing to
    // sell now): done.
    const bool waiting = errand_.collecting || Shown(errand_.button);
    errand_.idle = waiting ? 0.0f : errand_.idle + dt;
    if (errand_.idle > 1.0f) {
      GiveUp("is done at", 1.5f);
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

#include "player/Bot.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "player/Player.h"
#include "shop/BebidasXD.h"
#include "shop/BuyWeapon.h"
#include "shop/puerta.h"
#include "quest/FindRocks.h"
#include "quest/GrabSphere.h"
#include "quest/PutTheRock.h"
#include "quest/PutTheSphere.h"
#include "quest/messageGift.h"
#include "weapons/GrenadeScript.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "weapons/knife.h"

using namespace platform;

namespace {

// The look pad turns the view by (finger pixels x sensitivity x frame time) degrees; the bot plans
// with the hip sensitivity and lets the next frame's error correct the rest (aiming halves it).
constexpr float kAssumedSensitivity = 9.0f;
// How far the look finger may wander from its home spot before it lifts and starts again, pixels.
constexpr float kLookTravelX = 170.0f;
constexpr float kLookTravelY = 120.0f;
// A fresh look for zombies every this many frames.
constexpr long kLookEvery = 3;
// Frames between two gatherings of the zombies' objects (new ones are noticed within half a second).
constexpr long kTargetsEvery = 25;
// Frames a tap or a semi-automatic trigger pull stays down.
constexpr int kTapFrames = 2;
// Frames between two taps, so a switch or a reload can take effect first.
constexpr int kTapCooldown = 18;

float Wrap180(float deg) {
  while (deg > 180.0f) deg -= 360.0f;
  while (deg < -180.0f) deg += 360.0f;
  return deg;
}

// Yaw (right positive) and pitch (down positive) of a direction in a frame's local axes, degrees.
void Angles(Vector3 local, float& yaw, float& pitch) {
  yaw = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
  pitch = -std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z)) * Mathf::Rad2Deg;
}

// A gun never taken out yet is still full: it loads itself when it is first shown.
bool HasRounds(const Shooter* s) { return s && (!s->HasStarted() || s->CargadorOculto + s->ReservaOculto > 0); }

}  // namespace

Bot::Bot(Engine& engine, std::uint64_t seed)
    : engine_(engine), rng_(static_cast<std::uint32_t>(seed * 2654435761u ^ (seed >> 32)) | 1u) {}

float Bot::NextRandom() {
  // xorshift32: the bot keeps its own sequence so the game's draws stay as a replay makes them.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void Bot::Down(Finger& f, Vector2 at) {
  engine_.Service<Input>().FeedTouch(f.id, TouchAction::Down, at);
  f.down = true;
  f.position = at;
}

void Bot::MoveTo(Finger& f, Vector2 at) {
  if ((at - f.position).sqrMagnitude() < 1e-4f) return;
  engine_.Service<Input>().FeedTouch(f.id, TouchAction::Move, at);
  f.position = at;
}

void Bot::Up(Finger& f) {
  if (!f.down) return;
  engine_.Service<Input>().FeedTouch(f.id, TouchAction::Up, f.position);
  f.down = false;
}

void Bot::Reset() {
  for (Finger* f : {&look_, &stick_, &fire_, &tap_}) f->down = false;
  lookReady_ = false;
  tapHeld_ = tapRest_ = fireHeld_ = fireRest_ = 0;
  thrown_ = false;
  sinceThrow_ = 0.0f;
  lostFor_ = 1e9f;
  seenCollider_ = nullptr;
  targets_.clear();
  body_ = nullptr;
  camera_ = nullptr;
  stickRect_ = nullptr;
  switchedToAuto_ = false;
  stuckFor_ = 0.0f;
  pickup_ = nullptr;
  errand_ = Errand{};
  path_.clear();
  errandCooldown_ = 0.0f;
  questPath_.clear();
  questReplan_ = 0.0f;
  questWalking_ = false;
  questBlocked_ = false;
  questHas_ = false;
  questChosenFrame_ = -1000;
  mapChosen_ = false;
  menuWait_ = 0;
}

bool Bot::QuestTarget(Vector3 from, Vector3& target, const char*& button) {
  // What a player sees: rocks and the sphere lying about, the rock counter on the HUD, empty slots,
  // the sphere in the pedestal's bowl or not.
  // A new look round every half second; in between the bot keeps to what it chose.
  if (frame_ < questChosenFrame_ + 30) {
    if (!questHas_) return false;
    target = questChosen_;
    button = questButton_.c_str();
    return true;
  }
  questChosenFrame_ = frame_;
  questHas_ = false;
  NavMesh& nav = engine_.Service<NavMesh>();
  // Only what the feet can get to counts: a closed door keeps what is behind it out of reach. A
  // piece on a plinth is reached at the plinth.
  auto reachable = [&](Vector3 p) {
    NavMeshPath path;
    if (!nav.CalculatePath(from, p, path) || path.corners.empty()) return false;
    const Vector3 end = path.corners.back();
    return Vector3{end.x - p.x, 0.0f, end.z - p.z}.magnitude() < 1.6f && std::fabs(end.y - p.y) < 1.2f;
  };
  float best = 1e30f;
  auto nearest = [&](Vector3 p, const Ref<Button>& b) {
    const float d = Vector3::Distance(from, p);
    if (!b || d >= best || !reachable(p)) return;
    best = d;
    questChosen_ = p;
    questButton_ = b->gameObject->name;
    questHas_ = true;
  };
  auto chosen = [&] {
    if (!questHas_) return false;
    target = questChosen_;
    button = questButton_.c_str();
    return true;
  };
  std::vector<FindRocks*> rocks;
  std::vector<PutTheRock*> slots;
  GrabSphere* sphere = nullptr;
  PutTheSphere* pedestal = nullptr;
  messageGift* gift = nullptr;
  for (GameObject* go : engine_.AllObjects()) {
    if (auto* r = go->GetComponent<FindRocks>()) rocks.push_back(r);
    if (auto* s = go->GetComponent<PutTheRock>()) slots.push_back(s);
    if (auto* g = go->GetComponent<GrabSphere>()) sphere = g;
    if (auto* p = go->GetComponent<PutTheSphere>()) pedestal = p;
    if (auto* g = go->GetComponent<messageGift>()) gift = g;
  }
  // A rock or the sphere behind an unbought door makes buying doors the first errand.
  questBlocked_ = false;
  for (FindRocks* r : rocks)
    if (r->gameObject->ActiveInHierarchy() && r->rock && r->rock->ActiveSelf() &&
        !reachable(r->gameObject->transform.Position()))
      questBlocked_ = true;
  if (sphere && sphere->gameObject->ActiveInHierarchy() && sphere->sphere && sphere->sphere->ActiveSelf() &&
      !reachable(sphere->sphere->transform.Position()))
    questBlocked_ = true;
  for (FindRocks* r : rocks)
    if (r->gameObject->ActiveInHierarchy() && r->rock && r->rock->ActiveSelf())
      nearest(r->gameObject->transform.Position(), r->GrabButton);
  if (questHas_) return chosen();
  if (sphere && sphere->gameObject->ActiveInHierarchy() && sphere->sphere && sphere->sphere->ActiveSelf()) {
    nearest(sphere->sphere->transform.Position(), sphere->GrabButton);
    if (questHas_) return chosen();
  }
  bool carrying = false;
  for (FindRocks* r : rocks)
    if (r->ct && r->ct->gameObject->ActiveInHierarchy()) carrying = true;
  if (carrying) {
    for (PutTheRock* s : slots)
      if (s->putRock && !s->putRock->ActiveSelf()) nearest(s->gameObject->transform.Position(), s->PutButton);
    if (questHas_) return chosen();
  }
  if (pedestal && !pedestal->ritual && pedestal->putRock) {
    nearest(pedestal->gameObject->transform.Position(),
            pedestal->putRock->ActiveSelf() ? pedestal->RitualButton : pedestal->PutButton);
    if (questHas_) return chosen();
  }
  if (gift && gift->col && gift->col->IsEnabled()) nearest(gift->gameObject->transform.Position(), gift->button);
  return chosen();
}

Vector3 Bot::PathDirection(Vector3 from, Vector3 target) {
  const float dt = engine_.time.unscaledDeltaTime > 0.0f ? engine_.time.unscaledDeltaTime : 1.0f / 60.0f;
  questReplan_ -= dt;
  if (questReplan_ <= 0.0f || Vector3::Distance(target, questGoal_) > 0.1f) {
    questReplan_ = 0.5f;
    questGoal_ = target;
    questPath_.clear();
    NavMeshPath path;
    if (engine_.Service<NavMesh>().CalculatePath(from, target, path)) questPath_ = path.corners;
  }
  // Corners already reached drop off; the last one is where the walk ends.
  while (!questPath_.empty()) {
    const Vector3 c = questPath_.front();
    if (Vector3{c.x - from.x, 0.0f, c.z - from.z}.magnitude() > 0.45f) break;
    questPath_.erase(questPath_.begin());
  }
  if (questPath_.empty()) return {};
  const Vector3 d{questPath_.front().x - from.x, 0.0f, questPath_.front().z - from.z};
  return d.normalized();
}

void Bot::Tap(Vector2 at) {
  Down(tap_, at);
  menuWait_ = kTapFrames;
}

bool Bot::PlayMenu() {
  GameObject* menu = engine_.FindWithTag("Menu");
  if (!menu) return false;
  // A tap is a press held for a moment, then lifted; the screen gets a few frames to answer it.
  if (tap_.down) {
    if (--menuWait_ > 0) return true;
    Up(tap_);
    menuWait_ = kTapFrames + 2;
    return true;
  }
  if (menuWait_ > 0) {
    --menuWait_;
    return true;
  }
  Vector2 at;
  if (!engine_.Find("LevelsPanel")) {
    mapChosen_ = false;
    if (ButtonCentre("PlayMenuButton", at)) Tap(at);
    return true;
  }
  // The dropdown is read as its caption shows it and set by tapping it open, then the row.
  if (!menuDifficulty.empty())
    if (GameObject* go = engine_.Find("LevelDropdown"))
      if (auto* dd = go->GetComponent<Dropdown>()) {
        const std::string shown = dd->captionText ? dd->captionText->text : "";
        if (shown != menuDifficulty) {
          if (!dd->IsExpanded()) {
            if (ButtonCentre("LevelDropdown", at)) Tap(at);
            return true;
          }
          for (int i = 0; i < static_cast<int>(dd->options.size()); ++i)
            if (dd->options[static_cast<std::size_t>(i)].text == menuDifficulty) {
              Tap(dd->OptionRect(i).center());
              return true;
            }
          return true;  // no such row: the choice stays as it is
        }
      }
  if (!mapChosen_ || !engine_.Find("PlayButton")) {
    if (ButtonCentre(menuMap == "Map_v2" ? "HangarButton" : "SkyCityButton", at)) Tap(at);
    mapChosen_ = true;
    return true;
  }
  if (ButtonCentre("PlayButton", at)) Tap(at);
  return true;
}

bool Bot::ButtonCentre(const char* name, Vector2& out) const {
  GameObject* go = engine_.Find(name);
  if (!go) return false;
  auto* rect = go->GetComponent<UIRect>();
  if (!rect) return false;
  out = rect->ScreenRect().center();
  return true;
}

bool Bot::FreeForLook(Vector2 p) const {
  for (const char* name :
       {"FireButton", "AimShootButton", "AimButton", "ReloadButton", "SwitchButton", "SprintButton", "MoveJoystick",
        "KnifeButton", "GrenadeButton", "ThrowButton", "StatsButton"}) {
    GameObject* go = engine_.Find(name);
    if (!go) continue;
    auto* rect = go->GetComponent<UIRect>();
    if (!rect) continue;
    Rect r = rect->ScreenRect();
    // A margin so the finger never lands on a control's edge.
    Rect grown{r.x - 30.0f, r.y - 30.0f, r.width + 60.0f, r.height + 60.0f};
    if (grown.Contains(p)) return false;
  }
  return true;
}

void Bot::TapControl(const GameObject& control) {
  if (tap_.down) {
    Up(tap_);
    return;
  }
  const auto* rect = control.GetComponent<UIRect>();
  if (rect) Down(tap_, rect->ScreenRect().center());
}

bool Bot::DealWithAdvert() {
  GameObject* card = engine_.Find("AdvertCard");
  if (!card) return false;
  // The card covers the controls: let go of everything but the finger that closes it.
  for (Finger* f : {&look_, &stick_, &fire_}) Up(*f);
  lookReady_ = false;
  Transform* close = card->transform.Find("Close");
  if (close && close->gameObject->ActiveInHierarchy()) TapControl(*close->gameObject);
  else Up(tap_);
  return true;
}

namespace {

// A pick-up that has not been taken still shows its model.
bool Untaken(const GameObject& go) {
  const Transform* model = go.transform.Find("Model");
  return model && model->gameObject->ActiveSelf();
}

}  // namespace

GameObject* Bot::PowerUpInSight(Vector3 eye) const {
  // Pick-ups are copies of the three templates; the bot knows them by sight, as a player does.
  Physics& physics = engine_.Service<Physics>();
  const unsigned mask = Layers::DefaultRaycastMask & ~Layers::Mask(Layers::Ragdoll) & ~Layers::Mask(Layers::Player);
  GameObject* found = nullptr;
  float best = 25.0f;
  for (GameObject* go : engine_.AllObjects()) {
    if (go->transform.Parent() || !go->ActiveInHierarchy()) continue;
    const std::string_view n = go->name;
    if (n != "InstaKill(Clone)" && n != "MaxAmmo(Clone)" && n != "NuclearBomb(Clone)") continue;
    if (!Untaken(*go)) continue;
    const Vector3 d = go->transform.Position() - eye;
    const float dist = d.magnitude();
    if (dist < 0.05f || dist >= best) continue;
    if (physics.Raycast(eye, d / dist, dist - 0.1f, mask, false)) continue;
    best = dist;
    found = go;
  }
  return found;
}

Bot::Sight Bot::Look(const Transform& camera, float aspect) {
  Sight best;
  visible_ = 0;
  Physics& physics = engine_.Service<Physics>();
  const Camera* cam = camera.gameObject->GetComponent<Camera>();
  const Vector3 eye = camera.Position();
  // The gun's ray meets what the bot's eye meets; ragdoll limbs and the player's own body are not
  // what a player looks at.
  const unsigned mask = Layers::DefaultRaycastMask & ~Layers::Mask(Layers::Ragdoll) & ~Layers::Mask(Layers::Player);
  // Nearest first: a zombie's colliders all lie within its height of its middle, so once that
  // bound passes the best hit so far no farther zombie can give a nearer one.
  struct Candidate {
    const GameObject* root;
    Vector3 base;
    float scale, flat, bound;
  };
  std::vector<Candidate> candidates;
  if (frame_ - targetsFrame_ >= kTargetsEvery || targets_.empty()) {
    targetsFrame_ = frame_;
    targets_.clear();
    for (GameObject* root : engine_.FindGameObjectsWithTag("TargetFollow")) targets_.emplace_back(root);
  }
  for (const Ref<GameObject>& ref : targets_) {
    GameObject* root = ref.get();
    if (!root || !root->ActiveInHierarchy() || !root->CompareTag("TargetFollow")) continue;
    const Vector3 base = root->transform.Position();
    const float scale = root->transform.LossyScale().y;
    const float flat = Vector3{base.x - eye.x, 0.0f, base.z - eye.z}.magnitude();
    const Vector3 middle = base + Vector3{0.0f, 0.9f * scale, 0.0f};
    candidates.push_back({root, base, scale, flat, Vector3::Distance(middle, eye) - 2.0f * std::fabs(scale)});
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.bound < b.bound; });
  for (const Candidate& c : candidates) {
    if (best.seen && c.bound > best.distance) break;
    // Heads are worth more but small: near ones are aimed at the head, far ones at the body.
    const float heads[] = {1.62f, 1.05f};
    const float bodies[] = {1.05f, 1.62f};
    const float* heights = c.flat < 14.0f ? heads : bodies;
    for (int k = 0; k < 2; ++k) {
      const Vector3 p = c.base + Vector3{0.0f, heights[k] * c.scale, 0.0f};
      const Vector3 d = p - eye;
      const float dist = d.magnitude();
      if (dist < 0.05f || dist > sightRange) continue;
      if (dist > hearingRange && cam) {
        Vector3 vp = cam->WorldToViewportPoint(p, aspect);
        if (vp.z <= 0.0f || vp.x < 0.0f || vp.x > 1.0f || vp.y < 0.0f || vp.y > 1.0f) continue;
      }
      RaycastHit hit;
      if (!physics.Raycast(eye, d / dist, hit, dist + 0.6f, mask)) continue;
      // Whatever zombie the ray meets first is in sight, this one or another in front of it.
      if (!hit.collider || !hit.collider->gameObject->CompareTag("Enemy")) continue;
      ++visible_;
      if (!best.seen || hit.distance < best.distance) {
        best.seen = true;
        seenCollider_ = hit.collider;
        best.aim = hit.collider->WorldCenter();
        best.distance = hit.distance;
      }
      break;
    }
  }
  return best;
}

int Bot::CrowdAround(Vector3 eye, Vector3 point, float radius) const {
  const unsigned mask = Layers::DefaultRaycastMask & ~Layers::Mask(Layers::Ragdoll) & ~Layers::Mask(Layers::Player);
  Physics& physics = engine_.Service<Physics>();
  int n = 0;
  for (const Ref<GameObject>& ref : targets_) {
    const GameObject* root = ref.get();
    if (!root || !root->ActiveInHierarchy()) continue;
    const Vector3 middle = root->transform.Position() + Vector3{0.0f, 1.0f * root->transform.LossyScale().y, 0.0f};
    if (Vector3::Distance(middle, point) > radius) continue;
    const Vector3 d = middle - eye;
    const float dist = d.magnitude();
    RaycastHit hit;
    if (dist > 0.05f && physics.Raycast(eye, d / dist, hit, dist + 0.6f, mask) && hit.collider &&
        hit.collider->gameObject->CompareTag("Enemy"))
      ++n;
  }
  return n;
}

bool Bot::Blocked(const Transform& body, Vector3 direction, float distance) const {
  const unsigned mask = Layers::DefaultRaycastMask & ~Layers::Mask(Layers::Player) & ~Layers::Mask(Layers::Ragdoll);
  const Vector3 from = body.Position() + Vector3{0.0f, 0.6f, 0.0f};
  return engine_.Service<Physics>().Raycast(from, direction.normalized(), distance, mask, false);
}

void Bot::Steer(float yawDeg, float pitchDeg) {
  const float dt = engine_.time.unscaledDeltaTime > 0.0f ? engine_.time.unscaledDeltaTime : 1.0f / 60.0f;
  const float degPerPixel = kAssumedSensitivity * dt;
  yawDeg = Mathf::Clamp(yawDeg, -maxTurnPerFrame, maxTurnPerFrame);
  pitchDeg = Mathf::Clamp(pitchDeg, -maxTurnPerFrame, maxTurnPerFrame);
  // Finger right turns right; finger up looks up.
  Vector2 next = look_.position + Vector2{yawDeg / degPerPixel, -pitchDeg / degPerPixel};
  const bool outside = std::fabs(next.x - lookHome_.x) > kLookTravelX || std::fabs(next.y - lookHome_.y) > kLookTravelY;
  // A finger that ran out of room lifts, but never while another right-hand finger goes down.
  if (outside && !fire_.down && !tap_.down) {
    Up(look_);
    lookReady_ = false;
    return;
  }
  if (outside) {
    next.x = Mathf::Clamp(next.x, lookHome_.x - kLookTravelX, lookHome_.x + kLookTravelX);
    next.y = Mathf::Clamp(next.y, lookHome_.y - kLookTravelY, lookHome_.y + kLookTravelY);
  }
  MoveTo(look_, next);
}

// The place in front of a station where a player stands to use it: the middle of its volume, on the
// floor (a door's volume straddles the doorway: the side the bot can reach).
namespace {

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

void Bot::ChooseErrand(GameObject& body) {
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
  if (quest && questBlocked_)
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
      if (gun->ReservaOculto < static_cast<int>(lowAmmoShare * static_cast<float>(gun->reserva)) &&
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
  errandButton_ = errand_.button->name;
  path_.clear();
  repathIn_ = 0.0f;
  errandStuck_ = 0.0f;
  errandBest_ = 1e9f;
  errandAge_ = 0.0f;
}

bool Bot::ErrandHeading(const Transform& body, float dt, float& yawErr, bool& arrived) {
  yawErr = 0.0f;
  arrived = false;
  if (!errand_.active || !errand_.station || !errand_.station->ActiveInHierarchy()) {
    errand_.active = false;
    return false;
  }
  const Vector3 here = body.Position();
  const float left = Vector3{errand_.standAt.x - here.x, 0.0f, errand_.standAt.z - here.z}.magnitude();
  errandAge_ += dt;
  // Back from a fight (which may have pushed the bot back): progress counts from here.
  if (frame_ > errandFrame_ + 1) {
    errandBest_ = left;
    errandStuck_ = 0.0f;
  }
  errandFrame_ = frame_;
  if (left < errandBest_ - 0.3f) {
    errandBest_ = left;
    errandStuck_ = 0.0f;
  } else {
    errandStuck_ += dt;
  }
  // Lost or stuck: give it up for a while.
  if (errandStuck_ > 4.0f || errandAge_ > 45.0f) {
    errand_.active = false;
    errandCooldown_ = 8.0f;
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

void Bot::Act() {
  ++frame_;
  // A full-screen advert covers whatever is under it, the menu too: it is closed first.
  if (DealWithAdvert()) return;
  if (PlayMenu()) return;
  const float dt = engine_.time.unscaledDeltaTime > 0.0f ? engine_.time.unscaledDeltaTime : 1.0f / 60.0f;
  // The player's body and camera and the stick, found once per game (a new scene empties them).
  if (!body_ || !body_->ActiveInHierarchy()) {
    body_ = engine_.FindWithTag("Player");
    camera_ = nullptr;
    if (body_) {
      Transform* cam = body_->transform.Find("PlayerCamera");
      if (!cam)
        if (Camera* c = body_->GetComponentInChildren<Camera>()) cam = c->transform;
      if (cam) camera_ = cam->gameObject;
    }
  }
  if (!stickRect_)
    if (GameObject* go = engine_.Find("MoveJoystick")) stickRect_ = go->GetComponent<UIRect>();
  GameObject* body = body_.get();
  Transform* camera = camera_ ? &camera_->transform : nullptr;
  if (!body || !camera) {
    // Dead or gone: let go of everything, as a player's hands would, but take a revival on offer.
    for (Finger* f : {&look_, &stick_, &fire_}) Up(*f);
    lookReady_ = false;
    visible_ = 0;
    GameObject* accept = engine_.Find("AdReviveButton");
    if (accept) {
      if (!tap_.down) ++offersAccepted_;
      TapControl(*accept);
    } else {
      Up(tap_);
    }
    return;
  }
  const Screen& screen = engine_.Service<Application>().screen;
  const float aspect = screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 1.0f;

  // The look finger rests on the right half, away from every control.
  if (!look_.down) {
    lookHome_ = {static_cast<float>(screen.width) * 0.58f, static_cast<float>(screen.height) * 0.55f};
    for (int tries = 0; tries < 12 && !FreeForLook(lookHome_); ++tries) lookHome_.y -= 30.0f;
    Down(look_, lookHome_);
    return;  // nothing else goes down in the frame the look finger lands
  }
  const bool lookWasReady = lookReady_;
  lookReady_ = true;

  WeaponController* weapons = body->GetComponent<WeaponController>();
  Shooter* gun = weapons ? weapons->Active() : nullptr;
  Shooter* other = nullptr;
  if (weapons) other = weapons->a1s ? weapons->arma2.get() : weapons->arma1.get();

  // A fresh look every few frames, as a player's eyes take a moment; in between the bot follows the
  // collider it saw last while that stays switched on.
  Sight sight;
  if (frame_ % kLookEvery == 0 || !seenCollider_) {
    sight = Look(*camera, aspect);
  } else if (seenCollider_->IsActiveAndEnabled() && seenCollider_->gameObject->layer != Layers::Ragdoll) {
    sight.seen = true;
    sight.aim = seenCollider_->WorldCenter();
    sight.distance = Vector3::Distance(camera->Position(), sight.aim);
  }
  if (!sight.seen) seenCollider_ = nullptr;
  float yawErr = 0.0f, pitchErr = 0.0f;
  const Vector3 eye = camera->Position();
  if (sight.seen) {
    lastSeen_ = sight.aim;
    lostFor_ = 0.0f;
  } else {
    lostFor_ += dt;
  }
  float camYaw, camPitch;
  Angles(body->transform.InverseTransformDirection(camera->Forward()), camYaw, camPitch);
  questWalking_ = false;
  Vector3 questTarget, questDirection;
  const char* questButton = nullptr;
  if (sight.seen) pickup_ = nullptr;
  else if (frame_ % kTargetsEvery == 0 || (pickup_ && !Untaken(*pickup_))) pickup_ = PowerUpInSight(eye);
  // Errands run in the lulls: nothing in sight for a moment; one under way carries on while the
  // zombies in sight are still far.
  const bool lull = (!sight.seen && lostFor_ > 1.0f) ||
                    (errand_.active && sight.seen && sight.distance > errandSafeDistance);
  if (errandCooldown_ > 0.0f) errandCooldown_ -= dt;
  if (lull && !errand_.active && errandCooldown_ <= 0.0f && frame_ % 15 == 0) ChooseErrand(*body);
  float errandYaw = 0.0f;
  bool arrived = false;
  const bool onErrand = lull && ErrandHeading(body->transform, dt, errandYaw, arrived);
  if (onErrand) {
    Steer(Mathf::Clamp(errandYaw * 0.5f, -maxTurnPerFrame, maxTurnPerFrame), (4.0f - camPitch) * 0.3f);
  } else if (sight.seen || lostFor_ < 1.5f) {
    float wantYaw, wantPitch;
    Angles(body->transform.InverseTransformDirection(lastSeen_ - eye), wantYaw, wantPitch);
    yawErr = Wrap180(wantYaw - camYaw);
    pitchErr = wantPitch - camPitch;
    Steer(yawErr * 0.6f, pitchErr * 0.6f);
  } else if (quest && QuestTarget(body->transform.Position(), questTarget, questButton)) {
    // Nothing in sight: on with the quest, facing the way the path goes.
    questWalking_ = true;
    questDirection = PathDirection(body->transform.Position(), questTarget);
    if (questDirection.sqrMagnitude() > 0.0f) {
      float wantYaw, wantPitch;
      Angles(body->transform.InverseTransformDirection(questDirection), wantYaw, wantPitch);
      yawErr = Wrap180(wantYaw - camYaw);
      Steer(yawErr * 0.5f, (4.0f - camPitch) * 0.3f);
    } else {
      Steer(0.0f, (4.0f - camPitch) * 0.3f);
    }
  } else if (GameObject* pick = pickup_.get()) {
    // A power-up in sight and no zombie: turn to it (the feet walk it down below).
    float wantYaw, wantPitch;
    Angles(body->transform.InverseTransformDirection(pick->transform.Position() - eye), wantYaw, wantPitch);
    yawErr = Wrap180(wantYaw - camYaw);
    Steer(yawErr * 0.6f, (4.0f - camPitch) * 0.3f);
  } else {
    // Nothing in sight: sweep round, level the view, and now and then turn the other way.
    scanTimer_ -= dt;
    if (scanTimer_ <= 0.0f) {
      scanTimer_ = 3.0f + 4.0f * NextRandom();
      if (NextRandom() < 0.35f) scanSign_ = -scanSign_;
    }
    float turn = scanSign_ * 2.2f;
    if (turnAway_ > 0.0f) {
      turn = scanSign_ * maxTurnPerFrame;
      turnAway_ -= std::fabs(turn);
    }
    Steer(turn, (4.0f - camPitch) * 0.3f);
  }

  // Trigger.
  const float tolerance = sight.seen ? std::max(1.2f, std::atan2(0.16f, sight.distance) * Mathf::Rad2Deg) : 0.0f;
  const bool aligned = sight.seen && std::fabs(yawErr) < tolerance && std::fabs(pitchErr) < tolerance;
  const bool roughlyAligned =
      sight.seen && std::fabs(yawErr) < 2.0f * tolerance && std::fabs(pitchErr) < 2.0f * tolerance;
  const bool canShoot = gun && gun->CargadorOculto > 0 && !gun->isReloading && !gun->rr;
  const bool canPress = lookWasReady && look_.down;
  const bool automaticGun = gun && gun->typeOfWeapon == Shooter::Auto;

  // Taps: reload an empty gun, change to the other gun when this one is dry, take the automatic
  // gun once at the start, and top up the magazine while nothing is in sight.
  const char* tapWanted = nullptr;
  bool takesAuto = false;
  if (gun && weapons && !weapons->s && !gun->isReloading && !gun->rr) {
    if (gun->CargadorOculto == 0 && gun->ReservaOculto > 0) {
      tapWanted = "ReloadButton";
    } else if (!HasRounds(gun) && HasRounds(other)) {
      tapWanted = "SwitchButton";
    } else if (!switchedToAuto_ && !automaticGun && other && other->typeOfWeapon == Shooter::Auto && HasRounds(other)) {
      tapWanted = "SwitchButton";
      takesAuto = true;
    } else if (!sight.seen && lostFor_ > 2.0f && gun->CargadorOculto * 2 < gun->balas && gun->ReservaOculto > 0) {
      tapWanted = "ReloadButton";
    } else if (!gun->aim && sight.seen && sight.distance > aimBeyond) {
      tapWanted = "AimButton";  // down the sights for a far zombie: a tighter spread
    } else if (gun->aim && ((sight.seen && sight.distance < aimBeyond * 0.6f) || (!sight.seen && lostFor_ > 1.5f))) {
      tapWanted = "AimButton";  // back to the hip when one comes close or none is in sight
    }
  }
  // A quest piece at hand shows its button: press it.
  if (!tapWanted && questWalking_ && questButton) {
    GameObject* shown = engine_.Find(questButton);
    if (shown && shown->ActiveInHierarchy()) tapWanted = questButton;
  }
  // Close quarters and crowds: the knife for a zombie at arm's length, a grenade into a crowd. A
  // grenade hand that is out throws once, and goes away once the throw has left the hand.
  const knife* blade = body->GetComponent<knife>();
  const GrenadeScript* nades = body->GetComponent<GrenadeScript>();
  const bool handOut = nades && nades->g && nades->Grenade && nades->Grenade->ActiveInHierarchy();
  if (thrown_) sinceThrow_ += dt;
  if (handOut) {
    if (!thrown_) tapWanted = "ThrowButton";
    else if (sinceThrow_ > 0.8f) tapWanted = "GrenadeButton";
    else tapWanted = nullptr;
  } else {
    thrown_ = false;
    const bool steady = gun && weapons && !weapons->s && blade && !blade->contar;
    if (steady && sight.seen && sight.distance < knifeReach && roughlyAligned) {
      tapWanted = "KnifeButton";
    } else if (steady && nades && nades->quantity > 0 && !nades->g && sight.seen && sight.distance > grenadeMin &&
               sight.distance < grenadeMax && roughlyAligned && frame_ % kLookEvery == 0 &&
               CrowdAround(eye, sight.aim, 4.0f) >= grenadeCrowd) {
      tapWanted = "GrenadeButton";
    }
  }
  // At the station: its button, once it shows.
  bool shopTap = false;
  if (onErrand && !tapWanted && errand_.button && errand_.button->ActiveInHierarchy()) {
    tapWanted = errandButton_.c_str();
    shopTap = true;
  }
  if (tap_.down) {
    if (++tapHeld_ >= kTapFrames) {
      Up(tap_);
      tapRest_ = kTapCooldown;
    }
  } else if (tapRest_ > 0) {
    --tapRest_;
  }

  // Trigger: held for an automatic gun, pulled and let go for the others.
  Vector2 at;
  if (fire_.down) {
    ++fireHeld_;
    // A switch under the held finger brings out a gun that never felt the press: let go and press again.
    const bool sameGun = gun == firedGun_.get();
    const bool keep = sameGun && (automaticGun ? roughlyAligned && canShoot && !tapWanted : fireHeld_ < kTapFrames);
    if (!keep) {
      Up(fire_);
      fireRest_ = automaticGun ? 0 : kTapFrames;
    }
  } else if (fireRest_ > 0) {
    --fireRest_;
  } else if (aligned && canShoot && canPress && !tap_.down && !tapWanted && ButtonCentre("FireButton", at)) {
    Down(fire_, at);
    fireHeld_ = 0;
    firedGun_ = gun;
    ++firePresses_;
  }
  if (tapWanted && !tap_.down && tapRest_ == 0 && canPress && !fire_.down && ButtonCentre(tapWanted, at)) {
    Down(tap_, at);
    tapHeld_ = 0;
    if (takesAuto) switchedToAuto_ = true;
    if (shopTap) {
      ++shopTaps_;
      errand_.active = false;
      errandCooldown_ = 1.5f;
    }
    if (std::string_view(tapWanted) == "ThrowButton") {
      thrown_ = true;
      sinceThrow_ = 0.0f;
    }
  }

  // Feet: back away from a near zombie, hold still to shoot a far one, walk about when none is seen.
  Vector2 move{};
  const Transform& bt = body->transform;
  strafeTimer_ -= dt;
  if (strafeTimer_ <= 0.0f) {
    strafeTimer_ = 1.5f + 2.5f * NextRandom();
    if (NextRandom() < 0.5f) strafeSign_ = -strafeSign_;
  }
  bool exploring = false;
  // With every gun dry there is nothing left to do here: the bot stands its ground (the shop's
  // buttons will give it ammunition to buy).
  const bool dry = !HasRounds(gun) && !HasRounds(other);
  if (onErrand) {
    // Walk the path; slow down to turn at a corner, and stop at the station.
    move = arrived ? Vector2{} : Vector2{0.0f, std::fabs(errandYaw) < 35.0f ? 1.0f : 0.25f};
  } else if (dry) {
    move = {};
  } else if (sight.seen && sight.distance < retreatDistance) {
    move = {strafeSign_ * 0.6f, -1.0f};
    if (Blocked(bt, bt.Forward() * -1.0f, 1.3f)) move = {strafeSign_, 0.0f};
    if (Blocked(bt, bt.Right() * strafeSign_, 1.0f)) {
      strafeSign_ = -strafeSign_;
      move.x = strafeSign_;
    }
  } else if (questWalking_) {
    // Straight on once facing the path; slowly while still turning toward it.
    if (questDirection.sqrMagnitude() > 0.0f) move = {0.0f, std::fabs(yawErr) < 35.0f ? 1.0f : 0.15f};
  } else if (!sight.seen && lostFor_ > 1.5f && pickup_) {
    // Walk onto the power-up once facing it; a wall in the way ends the errand.
    if (Blocked(bt, bt.Forward(), 1.0f)) pickup_ = nullptr;
    else if (std::fabs(yawErr) < 25.0f) move = {0.0f, 1.0f};
  } else if (!sight.seen && lostFor_ > 1.5f) {
    exploring = true;
    if (Blocked(bt, bt.Forward(), 2.0f)) {
      if (turnAway_ <= 0.0f) turnAway_ = 60.0f + 60.0f * NextRandom();
    } else {
      move = {0.0f, 0.8f};
    }
  }
  const Vector3 here = bt.Position();
  if (exploring && move.y > 0.0f &&
      Vector3{here.x - lastPosition_.x, 0.0f, here.z - lastPosition_.z}.magnitude() < 0.2f * dt) {
    stuckFor_ += dt;
    if (stuckFor_ > 1.0f && turnAway_ <= 0.0f) {
      turnAway_ = 90.0f;
      stuckFor_ = 0.0f;
    }
  } else {
    stuckFor_ = 0.0f;
  }
  lastPosition_ = here;

  if (UIRect* stickRect = stickRect_.get()) {
    // The stick measures from its rectangle's pivot, wherever that sits, so the finger does too.
    const Rect r = stickRect->ScreenRect();
    const Vector2 neutral{r.x + r.width * stickRect->pivot.x, r.y + r.height * stickRect->pivot.y};
    if (!stick_.down) {
      // Land just inside the pad next to the neutral point; the next frame drags from there.
      const Vector2 inside{Mathf::Clamp(neutral.x, r.x + 2.0f, r.x + r.width - 2.0f),
                           Mathf::Clamp(neutral.y, r.y + 2.0f, r.y + r.height - 2.0f)};
      Down(stick_, inside);
    } else {
      // 0.4 of the pad's size is a full deflection.
      MoveTo(stick_, neutral + Vector2{move.x * r.width * 0.4f, move.y * r.height * 0.4f});
    }
  }
}

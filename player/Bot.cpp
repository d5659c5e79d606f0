#include "player/Bot.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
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
  mapChosen_ = false;
  menuWait_ = 0;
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

void Bot::Act() {
  ++frame_;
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
    // Dead or gone: let go of everything, as a player's hands would.
    for (Finger* f : {&look_, &stick_, &fire_, &tap_}) Up(*f);
    lookReady_ = false;
    visible_ = 0;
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
  if (sight.seen || lostFor_ < 1.5f) {
    float wantYaw, wantPitch;
    Angles(body->transform.InverseTransformDirection(lastSeen_ - eye), wantYaw, wantPitch);
    yawErr = Wrap180(wantYaw - camYaw);
    pitchErr = wantPitch - camPitch;
    Steer(yawErr * 0.6f, pitchErr * 0.6f);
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
  if (dry) {
    move = {};
  } else if (sight.seen && sight.distance < retreatDistance) {
    move = {strafeSign_ * 0.6f, -1.0f};
    if (Blocked(bt, bt.Forward() * -1.0f, 1.3f)) move = {strafeSign_, 0.0f};
    if (Blocked(bt, bt.Right() * strafeSign_, 1.0f)) {
      strafeSign_ = -strafeSign_;
      move.x = strafeSign_;
    }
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

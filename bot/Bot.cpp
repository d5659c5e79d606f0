#include "bot/Bot.h"

#include <charconv>
#include <cmath>

#include "bot/BotMath.h"
#include "platform/app/Application.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "player/Player.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"

using namespace platform;
using botmath::Angles;
using botmath::HasRounds;
using botmath::Wrap180;

namespace {

// A fresh look for zombies every this many frames.
constexpr long kLookEvery = 3;

}  // namespace

Bot::Bot(Engine& engine, std::uint64_t seed)
    : engine_(engine),
      rng_(static_cast<std::uint32_t>(seed * 2654435761u ^ (seed >> 32)) | 1u),
      hands_(engine),
      eyes_(engine, tuning),
      fighting_(engine, tuning, hands_, eyes_),
      errands_(engine, tuning, stations_),
      questWalk_(engine, stations_),
      menus_(engine, hands_) {}

void Bot::ChooseInMenu(const std::string& map, const std::string& difficulty) {
  menus_.map = map;
  menus_.difficulty = difficulty;
}

float Bot::NextRandom() {
  // xorshift32: the bot keeps its own sequence so the game's draws stay as a replay makes them.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void Bot::Reset() {
  hands_.Reset();
  fighting_.Reset();
  eyes_.Reset();
  errands_.Reset();
  questWalk_.Reset();
  menus_.Reset();
  lostFor_ = 1e9f;
  body_ = nullptr;
  camera_ = nullptr;
  stuckFor_ = 0.0f;
  pickup_ = nullptr;
}

void Bot::FindPlayer() {
  if (body_ && body_->ActiveInHierarchy()) return;
  body_ = engine_.FindWithTag("Player");
  camera_ = nullptr;
  if (!body_) return;
  // A new player is a new game: the stations and the HUD are learnt again.
  stations_.Gather(engine_);
  GameObject* round = engine_.Find("Round");
  roundText_ = round ? round->GetComponent<Text>() : nullptr;
  Transform* cam = body_->transform.Find("PlayerCamera");
  if (!cam)
    if (Camera* c = body_->GetComponentInChildren<Camera>()) cam = c->transform;
  if (cam) camera_ = cam->gameObject;
}

void Bot::Act() {
  ++frame_;
  // A full-screen advert covers whatever is under it, the menu too: it is closed first.
  if (menus_.DealWithAdvert()) return;
  if (menus_.PlayMenu()) return;
  Moment m;
  m.frame = frame_;
  m.dt = engine_.time.unscaledDeltaTime > 0.0f ? engine_.time.unscaledDeltaTime : 1.0f / 60.0f;
  FindPlayer();
  hands_.FindStick();
  m.body = body_.get();
  m.camera = camera_ ? &camera_->transform : nullptr;
  if (!m.body || !m.camera) {
    eyes_.ForgetVisible();
    menus_.WhileDead();
    return;
  }
  const Screen& screen = engine_.Service<Application>().screen;
  const float aspect = screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 1.0f;
  // Nothing else goes down in the frame the look finger lands.
  if (hands_.PlaceLookFinger()) return;
  m.lookWasReady = hands_.lookReady;
  hands_.lookReady = true;

  See(m, aspect);
  Turn(m);
  m.knifeWait = fighting_.KnifeWait(m);

  const Fighting::Aim aim = fighting_.Figures(m);
  Fighting::Want want;
  // At the station: the right gun into the hand, then its button once it shows.
  if (m.onErrand)
    if (const char* button = errands_.NextTap(m.weapons)) {
      want.button = button;
      want.shop = true;
    }
  if (!want.button) want = fighting_.GunTap(m);
  // A quest piece at hand shows its button: press it.
  if (!want.button && m.questWalking && m.questButton) {
    GameObject* shown = engine_.Find(m.questButton);
    if (shown && shown->ActiveInHierarchy()) want.button = m.questButton;
  }
  fighting_.CloseQuarters(m, aim, want);
  if (fighting_.Press(m, aim, want) && want.shop) errands_.Tapped(want.button);

  hands_.Stick(Walk(m));
}

void Bot::See(Moment& m, float aspect) {
  m.round = 0;
  if (const Text* t = roundText_.get()) std::from_chars(t->text.data(), t->text.data() + t->text.size(), m.round);
  if (const Player* p = player_.Of(*m.body)) m.health = p->vida;
  m.weapons = weapons_.Of(*m.body);
  m.gun = m.weapons ? m.weapons->Active() : nullptr;
  if (m.weapons) m.other = m.weapons->a1s ? m.weapons->arma2.get() : m.weapons->arma1.get();
  // A fresh look every few frames, as a player's eyes take a moment; in between the bot follows the
  // collider it saw last while that stays switched on.
  m.eye = m.camera->Position();
  if (frame_ % kLookEvery == 0 || !eyes_.FollowsSomething()) m.sight = eyes_.Look(*m.camera, aspect, frame_);
  else m.sight = eyes_.Follow(m.eye);
  if (!m.sight.seen) eyes_.LoseSight();
  if (m.sight.seen) {
    // The same zombie still far after many presses: its line of fire is not clear.
    const bool same = Vector3::Distance(m.sight.aim, lastSeen_) < 1.0f;
    if (!same || m.sight.distance < 10.0f) {
      staleShots_ = 0;
      stalePresses_ = fighting_.FirePresses();
    } else {
      staleShots_ = static_cast<int>(fighting_.FirePresses() - stalePresses_);
    }
    lastSeen_ = m.sight.aim;
    lostFor_ = 0.0f;
  } else {
    lostFor_ += m.dt;
  }
  m.lostFor = lostFor_;
  // Steered by the look alone (the camera's own pitch on the body's yaw): the recoil's kick, the hurt
  // jolt and a blast's shake spring back by themselves, and a player who chased them would overshoot.
  Angles(m.camera->LocalRotation() * Vector3::forward(), m.camYaw, m.camPitch);
  if (m.sight.seen) pickup_ = nullptr;
  else if (frame_ % Eyes::kGlanceEvery == 0 || (pickup_ && !Eyes::Untaken(*pickup_)))
    pickup_ = eyes_.PowerUpInSight(m.eye);
}

void Bot::Turn(Moment& m) {
  const Transform& bt = m.body->transform;
  const float level = (4.0f - m.camPitch) * 0.3f;
  const float maxTurn = tuning.maxTurnPerFrame;
  // Errands run in the lulls: nothing in sight for a moment; one under way carries on while the
  // zombies in sight are still far.
  // Dry guns make the ammunition errand urgent: it is walked through a fight.
  const bool lull = (!m.sight.seen && lostFor_ > 1.0f) || errands_.Urgent() ||
                    (errands_.Active() && m.sight.seen && m.sight.distance > tuning.errandSafeDistance);
  errands_.Update(*m.body, lull, frame_, m.dt, quest && questWalk_.Blocked());
  m.onErrand = lull && errands_.Heading(bt, m.dt, frame_, m.errandYaw, m.arrived);
  Vector3 questTarget;
  float wantYaw, wantPitch;
  // At the station (waiting for the box or the upgrade, say) the eyes stay on the zombies.
  if (m.onErrand && !(m.arrived && m.sight.seen)) {
    hands_.Steer(Mathf::Clamp(m.errandYaw * 0.5f, -maxTurn, maxTurn), level, maxTurn);
  } else if (m.sight.seen || lostFor_ < 1.5f) {
    Angles(bt.InverseTransformDirection(lastSeen_ - m.eye), wantYaw, wantPitch);
    m.yawErr = Wrap180(wantYaw - m.camYaw);
    m.pitchErr = wantPitch - m.camPitch;
    hands_.Steer(m.yawErr * 0.6f, m.pitchErr * 0.6f, maxTurn);
  } else if (quest && questWalk_.Target(bt.Position(), frame_, questTarget, m.questButton)) {
    // Nothing in sight: on with the quest, facing the way the path goes.
    m.questWalking = true;
    m.questDirection = questWalk_.Direction(bt.Position(), questTarget);
    if (m.questDirection.sqrMagnitude() > 0.0f) {
      Angles(bt.InverseTransformDirection(m.questDirection), wantYaw, wantPitch);
      m.yawErr = Wrap180(wantYaw - m.camYaw);
      hands_.Steer(m.yawErr * 0.5f, level, maxTurn);
    } else {
      hands_.Steer(0.0f, level, maxTurn);
    }
  } else if (GameObject* pick = pickup_.get()) {
    // A power-up in sight and no zombie: turn to it (the feet walk it down below).
    Angles(bt.InverseTransformDirection(pick->transform.Position() - m.eye), wantYaw, wantPitch);
    m.yawErr = Wrap180(wantYaw - m.camYaw);
    hands_.Steer(m.yawErr * 0.6f, level, maxTurn);
  } else {
    // Nothing in sight: sweep round, level the view, and now and then turn the other way.
    scanTimer_ -= m.dt;
    if (scanTimer_ <= 0.0f) {
      scanTimer_ = 3.0f + 4.0f * NextRandom();
      if (NextRandom() < 0.35f) scanSign_ = -scanSign_;
    }
    float turn = scanSign_ * 2.2f;
    if (turnAway_ > 0.0f) {
      turn = scanSign_ * maxTurn;
      turnAway_ -= std::fabs(turn);
    }
    hands_.Steer(turn, level, maxTurn);
  }
}

Vector2 Bot::Retreat(const Transform& bt) {
  // Away from the zombie in front, the way with the most room: straight back, back to a side, or
  // round it to a side (circling a crowd instead of backing into a wall).
  struct Way {
    float deg, weight;
  };
  static constexpr Way kWays[] = {{180, 1.0f}, {145, 0.95f}, {-145, 0.95f}, {110, 0.8f}, {-110, 0.8f}, {80, 0.55f}, {-80, 0.55f}};
  constexpr float kLook = 4.0f;
  float bestScore = -1.0f;
  Vector2 best{strafeSign_, 0.0f};
  for (const Way& w : kWays) {
    const float rad = w.deg * Mathf::Deg2Rad;
    const Vector2 stick{std::sin(rad), std::cos(rad)};
    // Keep to the side already taken, so the bot does not dither between two equal ways.
    const float keepSide = stick.x * strafeSign_ > 0.0f ? 0.08f : 0.0f;
    // A way scores at most its score with all the room free (Room never gives more than asked):
    // one that could not beat the best so far needs no ray.
    if (!(w.weight + keepSide > bestScore)) continue;
    const Vector3 dir = bt.Right() * stick.x + bt.Forward() * stick.y;
    float score = eyes_.Room(bt, dir, kLook) / kLook * w.weight;
    if (keepSide != 0.0f) score += keepSide;
    if (score > bestScore) {
      bestScore = score;
      best = stick;
    }
  }
  if (best.x != 0.0f) strafeSign_ = best.x > 0.0f ? 1.0f : -1.0f;
  return best;
}

Vector2 Bot::Walk(const Moment& m) {
  Vector2 move{};
  const Transform& bt = m.body->transform;
  strafeTimer_ -= m.dt;
  if (strafeTimer_ <= 0.0f) {
    strafeTimer_ = 1.5f + 2.5f * NextRandom();
    if (NextRandom() < 0.5f) strafeSign_ = -strafeSign_;
  }
  bool exploring = false;
  // With every gun dry there is nothing left to do here: the bot stands its ground (the shop's
  // buttons will give it ammunition to buy).
  const bool dry = !HasRounds(m.gun) && !HasRounds(m.other);
  const Eyes::Sight& sight = m.sight;
  if (m.onErrand) {
    // Walk the path; slow down to turn at a corner, and stop at the station.
    move = m.arrived ? Vector2{} : Vector2{0.0f, std::fabs(m.errandYaw) < 35.0f ? 1.0f : 0.25f};
  } else if (m.knifeWait) {
    // It comes to the knife; with nothing else to fight with, the knife goes to one that stays away.
    if (dry && sight.distance > 2.5f && lostFor_ <= 0.0f && !eyes_.Blocked(bt, bt.Forward(), 1.0f)) move = {0.0f, 1.0f};
  } else if (sight.seen && (sight.distance < tuning.retreatDistance || (dry && sight.distance < 12.0f))) {
    move = Retreat(bt);
  } else if (sight.seen && sight.distance > 10.0f && staleShots_ > 12) {
    // Shots at a far zombie that neither comes nor falls: closer, to a clearer line.
    if (!eyes_.Blocked(bt, bt.Forward(), 1.0f)) move = {0.0f, 1.0f};
  } else if (dry) {
    move = {};
  } else if (m.questWalking) {
    // Straight on once facing the path; slowly while still turning toward it.
    if (m.questDirection.sqrMagnitude() > 0.0f) move = {0.0f, std::fabs(m.yawErr) < 35.0f ? 1.0f : 0.15f};
  } else if (!sight.seen && lostFor_ > 1.5f && pickup_) {
    // Walk onto the power-up once facing it; a wall in the way ends the errand.
    if (eyes_.Blocked(bt, bt.Forward(), 1.0f)) pickup_ = nullptr;
    else if (std::fabs(m.yawErr) < 25.0f) move = {0.0f, 1.0f};
  } else if (!sight.seen && lostFor_ > 1.5f) {
    exploring = true;
    if (eyes_.Blocked(bt, bt.Forward(), 2.0f)) {
      if (turnAway_ <= 0.0f) turnAway_ = 60.0f + 60.0f * NextRandom();
    } else {
      move = {0.0f, 0.8f};
    }
  }
  const Vector3 here = bt.Position();
  if (exploring && move.y > 0.0f &&
      Vector3{here.x - lastPosition_.x, 0.0f, here.z - lastPosition_.z}.magnitude() < 0.2f * m.dt) {
    stuckFor_ += m.dt;
    if (stuckFor_ > 1.0f && turnAway_ <= 0.0f) {
      turnAway_ = 90.0f;
      stuckFor_ = 0.0f;
    }
  } else {
    stuckFor_ = 0.0f;
  }
  lastPosition_ = here;
  return move;
}

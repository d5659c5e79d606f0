#include "bot/Hands.h"

#include <cmath>

#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UIRect.h"

using namespace platform;

namespace {

// The look pad turns the view by (finger pixels x sensitivity x frame time) degrees; the bot plans
// with the hip sensitivity and lets the next frame's error correct the rest (aiming halves it).
constexpr float kAssumedSensitivity = 9.0f;
// How far the look finger may wander from its home spot before it lifts and starts again, pixels.
constexpr float kLookTravelX = 170.0f;
constexpr float kLookTravelY = 120.0f;

}  // namespace

void Hands::Down(Finger& f, Vector2 at) {
  engine_.Service<Input>().FeedTouch(f.id, TouchAction::Down, at);
  f.down = true;
  f.position = at;
}

void Hands::MoveTo(Finger& f, Vector2 at) {
  if ((at - f.position).sqrMagnitude() < 1e-4f) return;
  engine_.Service<Input>().FeedTouch(f.id, TouchAction::Move, at);
  f.position = at;
}

void Hands::Up(Finger& f) {
  if (!f.down) return;
  engine_.Service<Input>().FeedTouch(f.id, TouchAction::Up, f.position);
  f.down = false;
}

void Hands::LetGo() {
  for (Finger* f : {&look, &stick, &fire}) Up(*f);
  lookReady = false;
}

void Hands::Reset() {
  for (Finger* f : {&look, &stick, &fire, &tap}) f->down = false;
  lookReady = false;
  stickRect_ = nullptr;
}

bool Hands::PlaceLookFinger() {
  if (look.down) return false;
  const Screen& screen = engine_.Service<Application>().screen;
  lookHome_ = {static_cast<float>(screen.width) * 0.58f, static_cast<float>(screen.height) * 0.55f};
  for (int tries = 0; tries < 12 && !FreeForLook(lookHome_); ++tries) lookHome_.y -= 30.0f;
  Down(look, lookHome_);
  return true;
}

void Hands::Steer(float yawDeg, float pitchDeg, float maxTurnPerFrame) {
  const float dt = engine_.time.unscaledDeltaTime > 0.0f ? engine_.time.unscaledDeltaTime : 1.0f / 60.0f;
  const float degPerPixel = kAssumedSensitivity * dt;
  yawDeg = Mathf::Clamp(yawDeg, -maxTurnPerFrame, maxTurnPerFrame);
  pitchDeg = Mathf::Clamp(pitchDeg, -maxTurnPerFrame, maxTurnPerFrame);
  // Finger right turns right; finger up looks up.
  Vector2 next = look.position + Vector2{yawDeg / degPerPixel, -pitchDeg / degPerPixel};
  const bool outside = std::fabs(next.x - lookHome_.x) > kLookTravelX || std::fabs(next.y - lookHome_.y) > kLookTravelY;
  // A finger that ran out of room lifts, but never while another right-hand finger goes down.
  if (outside && !fire.down && !tap.down) {
    Up(look);
    lookReady = false;
    return;
  }
  if (outside) {
    next.x = Mathf::Clamp(next.x, lookHome_.x - kLookTravelX, lookHome_.x + kLookTravelX);
    next.y = Mathf::Clamp(next.y, lookHome_.y - kLookTravelY, lookHome_.y + kLookTravelY);
  }
  MoveTo(look, next);
}

void Hands::FindStick() {
  if (!stickRect_)
    if (GameObject* go = engine_.Find("MoveJoystick")) stickRect_ = go->GetComponent<UIRect>();
}

void Hands::Stick(Vector2 move) {
  UIRect* stickRect = stickRect_.get();
  if (!stickRect) return;
  // The stick measures from its rectangle's pivot, wherever that sits, so the finger does too.
  const Rect r = stickRect->ScreenRect();
  const Vector2 neutral{r.x + r.width * stickRect->Pivot().x, r.y + r.height * stickRect->Pivot().y};
  if (!stick.down) {
    // Land just inside the pad next to the neutral point; the next frame drags from there.
    const Vector2 inside{Mathf::Clamp(neutral.x, r.x + 2.0f, r.x + r.width - 2.0f),
                         Mathf::Clamp(neutral.y, r.y + 2.0f, r.y + r.height - 2.0f)};
    Down(stick, inside);
  } else {
    // 0.4 of the pad's size is a full deflection.
    MoveTo(stick, neutral + Vector2{move.x * r.width * 0.4f, move.y * r.height * 0.4f});
  }
}

bool Hands::ButtonCentre(const char* name, Vector2& out) const {
  GameObject* go = engine_.Find(name);
  if (!go) return false;
  auto* rect = go->GetComponent<UIRect>();
  if (!rect) return false;
  out = rect->ScreenRect().center();
  return true;
}

bool Hands::FreeForLook(Vector2 p) const {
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

void Hands::TapControl(const GameObject& control) {
  if (tap.down) {
    Up(tap);
    return;
  }
  const auto* rect = control.GetComponent<UIRect>();
  if (rect) Down(tap, rect->ScreenRect().center());
}

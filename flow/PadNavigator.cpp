/*
 * Lets a game controller work a canvas by keeping one control in focus. Each frame Update lists
 * the reachable controls, repairs a lost focus, turns the d-pad or stick into single steps,
 * handles A and B, and lays the highlight over the result. That order matters: Move, Press and
 * Back rely on a focus and a list made in the same frame. The hold timer turns a held direction
 * into a first step and then repeats.
 */
#include "flow/PadNavigator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"

using namespace platform;

namespace {

Rect RectOf(const GameObject* go) {
  const UIRect* r = go->GetComponent<UIRect>();
  return r ? r->ScreenRect() : Rect{};
}

Vector2 Centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

// The first kind found decides, so an object with a disabled button is unusable whatever else it
// carries. Receivers of other kinds are not given the focus.
bool Usable(const GameObject* go) {
  if (const auto* b = go->GetComponent<Button>()) return b->IsActiveAndEnabled() && b->interactable;
  if (const auto* t = go->GetComponent<Toggle>()) return t->IsActiveAndEnabled() && t->interactable;
  if (const auto* s = go->GetComponent<Slider>()) return s->IsActiveAndEnabled();
  if (const auto* d = go->GetComponent<Dropdown>()) return d->IsActiveAndEnabled();
  return false;
}

}  // namespace

std::vector<GameObject*> PadNavigator::Reachable() const {
  std::vector<GameObject*> out;
  const UISystem& ui = engine->Service<UISystem>();
  for (PointerReceiver* r : gameObject->GetComponentsInChildren<PointerReceiver>()) {
    GameObject* go = r->gameObject;
    // An object with several receivers is listed once.
    if (std::find(out.begin(), out.end(), go) != out.end() || !Usable(go)) continue;
    // A tap at its middle would reach it: nothing covers it.
    if (ui.ReceiverAt(Centre(RectOf(go))) == go) out.push_back(go);
  }
  return out;
}

void PadNavigator::Move(Vector2 dir, const std::vector<GameObject*>& controls) {
  const Vector2 from = Centre(RectOf(focused_.get()));
  GameObject* best = nullptr;
  float bestScore = 0.0f;
  for (GameObject* go : controls) {
    if (go == focused_.get()) continue;
    const Vector2 d = Centre(RectOf(go)) - from;
    const float along = d.x * dir.x + d.y * dir.y;
    // Controls behind the focus, or level with it, are no candidates; if none is left the focus
    // stays put.
    if (along <= 1.0f) continue;
    const float across = std::fabs(d.x * dir.y - d.y * dir.x);
    // Moving right, a control 100 along and 0 across scores 100, while one 60 along and 30 across
    // scores 60 + 60 = 120, so the first wins although it is farther along.
    const float score = along + 2.0f * across;  // straight on before off to the side
    if (!best || score < bestScore) {
      best = go;
      bestScore = score;
    }
  }
  if (best) focused_ = best;
}

// One step is a twentieth of the range: 0.5 on a slider from 0 to 10. The result says whether this
// is a slider, not whether its value moved, so at the end of the range the focus still does not
// slip away sideways.
bool PadNavigator::Nudge(GameObject* go, float dir) {
  Slider* s = go->GetComponent<Slider>();
  if (!s) return false;
  s->SetValue(s->Value() + dir * (s->maxValue - s->minValue) * 0.05f);
  return true;
}

void PadNavigator::Press(GameObject* go) {
  if (auto* b = go->GetComponent<Button>()) {
    b->Click();
  } else if (auto* t = go->GetComponent<Toggle>()) {
    t->SetIsOn(!t->IsOn());
  } else if (auto* d = go->GetComponent<Dropdown>()) {
    // Wraps round: with three options, 2 goes to (2 + 1) % 3 = 0.
    if (!d->options.empty()) d->SetValue((d->Value() + 1) % static_cast<int>(d->options.size()));
  }
}

// Names are tried in order of preference, so a "BackButton" wins over an "OkButton" wherever they
// stand in the list. Only reachable controls are passed in, so a covered panel is not closed.
void PadNavigator::Back(const std::vector<GameObject*>& controls) {
  static const char* const kBack[] = {"BackButton", "CloseButton", "OkButton", "ContinueButton"};
  for (const char* name : kBack)
    for (GameObject* go : controls)
      if (go->name == name) return Press(go);
}

void PadNavigator::Show(bool on) {
  if (Image* h = highlight.get()) h->gameObject->SetActive(on);
}

void PadNavigator::Update() {
  const Input& in = engine->Service<Input>();
  // The focus is kept while another device is in use, and the pad takes it up again if it is still
  // reachable.
  if (in.device() != InputDevice::Gamepad) {
    Show(false);
    return;
  }
  const std::vector<GameObject*> controls = Reachable();
  if (controls.empty()) {
    focused_.reset();
    Show(false);
    return;
  }
  // A focus lost (its panel closed) goes to the top-left control that is reachable now.
  if (!focused_ || std::find(controls.begin(), controls.end(), focused_.get()) == controls.end()) {
    // y grows upwards, so the larger y comes first and the smaller x breaks a tie: of centres
    // (300, 500), (100, 500) and (50, 200), the second is taken.
    focused_ = *std::min_element(controls.begin(), controls.end(), [](GameObject* a, GameObject* b) {
      const Vector2 ca = Centre(RectOf(a)), cb = Centre(RectOf(b));
      return ca.y != cb.y ? ca.y > cb.y : ca.x < cb.x;
    });
  }

  // The direction held: d-pad first, else the stick past half way.
  Vector2 dir;
  if (in.GetKey(KeyCode::PadUp)) dir = {0, 1};
  else if (in.GetKey(KeyCode::PadDown)) dir = {0, -1};
  else if (in.GetKey(KeyCode::PadLeft)) dir = {-1, 0};
  else if (in.GetKey(KeyCode::PadRight)) dir = {1, 0};
  else {
    const Vector2 s{in.GetPadAxis(PadAxis::LeftX), in.GetPadAxis(PadAxis::LeftY)};
    // The stronger axis wins and a tie goes sideways: (0.6, 0.7) is up, (0.6, 0.6) is right. No
    // diagonal ever reaches Move.
    if (std::fabs(s.x) > 0.5f && std::fabs(s.x) >= std::fabs(s.y)) dir = {s.x > 0 ? 1.0f : -1.0f, 0};
    else if (std::fabs(s.y) > 0.5f) dir = {0, s.y > 0 ? 1.0f : -1.0f};
  }
  bool step = false;
  if (dir == Vector2{}) {
    heldFor_ = 0.0f;
  } else if (!(dir == heldDir_) || heldFor_ == 0.0f) {
    step = true;
    // Just above zero, to mark the direction as already held; a plain 0 would count as a new press
    // on the next frame.
    heldFor_ = 1e-6f;
    nextRepeat_ = repeatDelay;
  } else {
    // Menus run while the game is paused: real time, not game time.
    heldFor_ += engine->time.unscaledDeltaTime;
    if (heldFor_ >= nextRepeat_) {
      step = true;
      // Adding to the threshold keeps the rhythm even when frames vary: with the default delays,
      // steps fall due at 0, 0.4, 0.55 and 0.7 seconds.
      nextRepeat_ += repeatEvery;
    }
  }
  heldDir_ = dir;
  // Left and right are offered to a slider first; any other control turns them down and the focus
  // moves instead.
  if (step && !(dir.y == 0.0f && Nudge(focused_.get(), dir.x))) Move(dir, controls);

  // Acts on the focus as just moved. If A and B go down in the same frame, only A counts.
  if (in.GetKeyDown(KeyCode::PadA)) Press(focused_.get());
  else if (in.GetKeyDown(KeyCode::PadB)) Back(controls);

  // The highlight over the focused control, in the canvas' units (its root lies on the screen).
  if (Image* h = highlight.get(); h && focused_) {
    UIRect* r = h->GetComponent<UIRect>();
    const float scale = r ? r->CanvasScale() : 1.0f;
    const Rect f = RectOf(focused_.get());
    if (r) {
      r->SetAnchorMin({0, 0});
      r->SetAnchorMax({0, 0});
      r->SetPivot({0, 0});
      // Dividing by the scale turns screen units into canvas units, and the margin is 8 on each
      // side. At scale 2, a control at x = 200 and 100 wide gives position 92 and width 66, around
      // a control spanning 100 to 150.
      r->SetAnchoredPosition({f.x / scale - 8.0f, f.y / scale - 8.0f});
      r->SetSizeDelta({f.width / scale + 16.0f, f.height / scale + 16.0f});
    }
    Show(focused_.get() != nullptr);
  }
}

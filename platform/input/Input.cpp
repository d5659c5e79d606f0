/*
 * Turns raw events into one input state per frame. Feed calls and due script items collect in
 * fed_; BeginFrame puts last frame's carried_ events ahead of them, applies the lot to keys,
 * touches, mouse and pad, then derives the simulated mouse and the named axes, and last samples
 * the registered players. The queries read that state, so feeding between frames does not alter
 * their answers until the next BeginFrame. Script frames are compared with the engine's frame
 * count, script times with frameStart_, the sum of the deltas so far.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/PlayerInput.h"

namespace platform {

Input::Input(Engine& engine) : engine_(engine) {
  using S = InputAxis::Source;
  // Keys are listed as negative, positive, then their alternates. Sensitivity is left at 3 units
  // per second, so a held key takes a third of a second to reach 1.
  axes_.push_back({{"Horizontal", S::Keys, KeyCode::A, KeyCode::D, KeyCode::LeftArrow, KeyCode::RightArrow}});
  axes_.push_back({{"Vertical", S::Keys, KeyCode::S, KeyCode::W, KeyCode::DownArrow, KeyCode::UpArrow}});
  // Mouse axes are neither smoothed nor clamped: 25 pixels of motion in a frame give 2.5.
  axes_.push_back({{"Mouse X", S::MouseX, KeyCode::None, KeyCode::None, KeyCode::None, KeyCode::None, 0.1f}});
  axes_.push_back({{"Mouse Y", S::MouseY, KeyCode::None, KeyCode::None, KeyCode::None, KeyCode::None, 0.1f}});
  axes_.push_back(
      {{"Mouse ScrollWheel", S::MouseWheel, KeyCode::None, KeyCode::None, KeyCode::None, KeyCode::None, 0.1f}});
  buttons_.push_back({"Fire1", KeyCode::LeftControl, KeyCode::Mouse0});
  buttons_.push_back({"Fire2", KeyCode::LeftAlt, KeyCode::Mouse1});
  buttons_.push_back({"Fire3", KeyCode::LeftShift, KeyCode::Mouse2});
  buttons_.push_back({"Jump", KeyCode::Space, KeyCode::None});
}

Input::~Input() = default;

// Other buttons map to None, which FeedKey drops, so feeding button 3 or higher leaves no event.
KeyCode Input::MouseKey(int button) {
  switch (button) {
    case 0: return KeyCode::Mouse0;
    case 1: return KeyCode::Mouse1;
    case 2: return KeyCode::Mouse2;
    default: return KeyCode::None;
  }
}

// ---------------------------------------------------------------- feeding

void Input::FeedTouch(int fingerId, TouchAction action, Vector2 position) {
  fed_.push_back(InputEvent::TouchEvent(fingerId, action, position));
}

void Input::FeedKey(KeyCode key, bool down) {
  // Key values index the key bitsets, and Count is their size, one past the last valid index.
  if (key != KeyCode::None && key != KeyCode::Count) fed_.push_back(InputEvent::KeyEvent(key, down));
}

void Input::FeedMouseButton(int button, bool down) { FeedKey(MouseKey(button), down); }

void Input::FeedMouseMotion(Vector2 position, Vector2 delta) { fed_.push_back(InputEvent::Motion(position, delta)); }

void Input::FeedMouseWheel(float amount) { fed_.push_back(InputEvent::Wheel(amount)); }

// Counts real switches: using the current device again leaves deviceChanges_ alone, so readers see
// no false change.
void Input::UseDevice(InputDevice d) {
  if (d == device_) return;
  device_ = d;
  ++deviceChanges_;
}

void Input::Feed(const InputEvent& e) {
  if (e.kind == InputEvent::Kind::Key && (e.key == KeyCode::None || e.key == KeyCode::Count)) return;
  fed_.push_back(e);
}

void Input::Play(const InputScript& script, bool relativeToNow) {
  // With frameCount at 120, the script's frame 1 becomes 121.
  const long frameOffset = relativeToNow ? engine_.time.frameCount : 0;
  // frameStart_ is already the start time of the next frame, because BeginFrame adds its delta
  // after feeding the timed items.
  const double timeOffset = relativeToNow ? frameStart_ : 0.0;
  std::vector<InputScript::Item> framed, timed;
  for (InputScript::Item item : script.Items()) {
    // Frame 0 marks an item placed by time. The two kinds run on different clocks and need
    // separate queues.
    if (item.frame > 0) {
      item.frame += frameOffset;
      framed.push_back(item);
    } else {
      item.time += timeOffset;
      timed.push_back(item);
    }
  }
  // Keep what is still to come of an earlier script.
  framed.insert(framed.end(), script_.begin() + static_cast<std::ptrdiff_t>(scriptNext_), script_.end());
  timed.insert(timed.end(), timed_.begin(), timed_.end());
  // Stable, so events on one frame keep their script's order (a down stays ahead of its up), and
  // the new script's go before those left from an earlier one.
  std::stable_sort(framed.begin(), framed.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
  std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  script_ = std::move(framed);
  scriptNext_ = 0;
  timed_ = std::move(timed);
}

void Input::StartRecording() {
  recording_ = true;
  recorded_ = InputScript();
}

void Input::Register(PlayerInput* p) {
  // A second registration is ignored; otherwise the component would be sampled twice a frame.
  if (std::find(players_.begin(), players_.end(), p) == players_.end()) players_.push_back(p);
}

void Input::Unregister(PlayerInput* p) { players_.erase(std::remove(players_.begin(), players_.end(), p), players_.end()); }

// ---------------------------------------------------------------- sampling

void Input::BeginFrame(float unscaledDeltaTime) {
  const long frame = engine_.time.frameCount;
  // The noted delta serves one frame and is then cleared, so a frame without a note falls back to
  // the float.
  const double delta = notedDelta_ ? *notedDelta_ : static_cast<double>(unscaledDeltaTime);
  notedDelta_.reset();

  while (scriptNext_ < script_.size() && script_[scriptNext_].frame <= frame) fed_.push_back(script_[scriptNext_++].event);
  // Due times are tested against this frame's start, before delta is added below. The small
  // tolerance absorbs rounding: an item at 0.1 s still plays after six frames of 1/60 s if their
  // sum falls a hair short.
  std::size_t due = 0;
  while (due < timed_.size() && timed_[due].time <= frameStart_ + 1e-6) fed_.push_back(timed_[due++].event);
  timed_.erase(timed_.begin(), timed_.begin() + static_cast<std::ptrdiff_t>(due));
  if (scriptNext_ == script_.size() && !script_.empty()) {
    script_.clear();
    scriptNext_ = 0;
  }
  frameStart_ += delta;

  if (recording_) {
    recorded_.AddFrameDelta(frame, delta);
    // Records fed_ but not carried_: a carried event was recorded in the frame it was fed, and a
    // replay defers it again by the same rules. Scripted events are in fed_ by now, so they are
    // recorded too.
    for (const InputEvent& e : fed_) recorded_.At(frame, e);
  }

  // Last frame's ended touches leave; the rest stand still until an event moves them.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                 touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // Presses and releases last one frame, while held_, the mouse position and the pad axes persist
  // until an event changes them.
  pressed_.reset();
  released_.reset();
  mouseDelta_ = {};
  scroll_ = 0.0f;

  std::vector<InputEvent> events;
  // Swapping empties carried_, so Apply can defer into it while walking this list. Carried events
  // are older and must come first, or a new press could overtake the release before it.
  events.swap(carried_);
  events.insert(events.end(), fed_.begin(), fed_.end());
  fed_.clear();
  eventsThisFrame_ = events.size();
  Apply(events);
  // Needs the touches Apply has just updated, and must precede UpdateAxes, which reads the mouse
  // delta it adds to.
  if (simulateMouseWithTouches) SimulateMouse();
  UpdateAxes(unscaledDeltaTime);

  // Index loop: a sample may enable or disable components.
  for (std::size_t i = 0; i < players_.size(); ++i) players_[i]->Sample(*this);
}

bool Input::FrameChanges::Changed(int finger) const {
  return std::find(fingerChanged.begin(), fingerChanged.end(), finger) != fingerChanged.end();
}

bool Input::FrameChanges::Deferred(int finger) const {
  return std::find(fingerDeferred.begin(), fingerDeferred.end(), finger) != fingerDeferred.end();
}

// Lets a key change once per frame. For a down and an up fed together, the down sets held_ and
// pressed_; the up finds keyChanged set and goes to carried_, so released_ shows it next frame.
void Input::ApplyKey(const InputEvent& e, FrameChanges& changes) {
  std::size_t k = Index(e.key);
  if (changes.keyDeferred[k] || changes.keyChanged[k]) {
    // A repeat of the state the key is already in changes nothing and need not wait.
    if (!changes.keyDeferred[k] && e.down == held_[k]) return;
    // From here on the key's later events wait as well, repeats included, which keeps them in
    // order.
    changes.keyDeferred[k] = true;
    carried_.push_back(e);
    return;
  }
  if (e.down == held_[k]) return;
  if (e.down) UseDevice(IsPadKey(e.key) ? InputDevice::Gamepad : InputDevice::KeyboardMouse);
  held_[k] = e.down;
  (e.down ? pressed_ : released_)[k] = true;
  changes.keyChanged[k] = true;
}

// Gives a finger at most one phase change per frame and defers what follows. Down at x 10 and a
// move to x 20 fed together show as Began at 10, then Moved with a delta of 10 in the next frame.
void Input::ApplyTouch(const InputEvent& e, FrameChanges& changes) {
  const int f = e.fingerId;
  if (changes.Deferred(f)) {
    carried_.push_back(e);
    return;
  }
  auto it = std::find_if(touches_.begin(), touches_.end(), [f](const Touch& t) { return t.fingerId == f; });
  const bool changed = changes.Changed(f);
  if (e.action == TouchAction::Down) {
    if (it != touches_.end() && !changed) return;  // already down: a stray repeat
    // The finger began or ended earlier in this frame. If it ended, that touch leaves at the next
    // BeginFrame and the waiting Down starts a new one.
    if (it != touches_.end()) {
      changes.fingerDeferred.push_back(f);
      carried_.push_back(e);
      return;
    }
    // A screen holds at most ten fingers; a flood of more is not a screen's.
    if (static_cast<int>(touches_.size()) >= InputScript::kMaxFingersDown) return;
    touches_.push_back({f, TouchPhase::Began, e.position, {}});
    if (f != kMouseFinger) UseDevice(InputDevice::Touch);
    changes.fingerChanged.push_back(f);
    return;
  }
  if (it == touches_.end()) return;  // nothing to move or lift
  if (changed) {
    changes.fingerDeferred.push_back(f);
    carried_.push_back(e);
    return;
  }
  // Moves do not mark the finger as changed, so several merge: from x 0, moves to 4 and 9 and an
  // Up at 12 give one Ended touch with a delta of 12.
  if (e.action == TouchAction::Move) {
    Vector2 step = e.position - it->position;
    if (step.x != 0.0f || step.y != 0.0f) {
      it->deltaPosition += step;
      it->position = e.position;
      it->phase = TouchPhase::Moved;
    }
  } else if (e.action == TouchAction::Up) {
    it->deltaPosition += e.position - it->position;
    it->position = e.position;
    it->phase = TouchPhase::Ended;
    changes.fingerChanged.push_back(f);
  } else {
    // A cancel keeps the last known position and ignores the event's own.
    it->phase = TouchPhase::Canceled;
    changes.fingerChanged.push_back(f);
  }
}

void Input::Apply(std::vector<InputEvent>& events) {
  // Keys and fingers that already changed state this frame; their later events wait a frame.
  FrameChanges changes;
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::Key:
        ApplyKey(e, changes);
        break;
      case InputEvent::Kind::Touch:
        ApplyTouch(e, changes);
        break;
      case InputEvent::Kind::MouseMotion:
        mousePosition_ = e.position;
        mouseDelta_ += e.delta;
        // Only a captured mouse is surely a mouse: a browser may make up motion from touches.
        if (cursorLocked && (e.delta.x != 0.0f || e.delta.y != 0.0f)) UseDevice(InputDevice::KeyboardMouse);
        break;
      case InputEvent::Kind::MouseWheel:
        scroll_ += e.delta.y;
        if (e.delta.y != 0.0f) UseDevice(InputDevice::KeyboardMouse);
        break;
      case InputEvent::Kind::PadAxis:
        if (e.axis < PadAxis::Count) {
          // The value stays until the next event for this axis; BeginFrame does not reset it.
          padAxes_[static_cast<std::size_t>(e.axis)] = e.value;
          if (std::fabs(e.value) > 0.5f) UseDevice(InputDevice::Gamepad);
        }
        break;
      case InputEvent::Kind::Device:
        UseDevice(e.device);
        break;
    }
  }
}

// Lets the first touch act as the mouse. simulatedDown_ records that a touch pressed Mouse0, so
// lifting a finger does not release a button the real mouse holds. If the first finger lifts while
// a second stays, the second takes over next frame and presses Mouse0 again.
void Input::SimulateMouse() {
  const std::size_t k = Index(KeyCode::Mouse0);
  if (touches_.empty()) {
    // The frame with the Ended touch normally released Mouse0 already. This catches a press left
    // over, for instance when simulation was switched off during that frame.
    if (simulatedDown_) {
      simulatedDown_ = false;
      if (held_[k]) {
        held_[k] = false;
        released_[k] = true;
      }
    }
    return;
  }
  const Touch& t = touches_.front();
  mousePosition_ = t.position;
  mouseDelta_ += t.deltaPosition;
  const bool down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
  if (down && !held_[k]) {
    held_[k] = true;
    pressed_[k] = true;
    simulatedDown_ = true;
  } else if (!down && held_[k] && simulatedDown_) {
    held_[k] = false;
    released_[k] = true;
    simulatedDown_ = false;
  }
}

void Input::UpdateAxes(float dt) {
  for (AxisState& s : axes_) {
    const InputAxis& a = s.axis;
    switch (a.source) {
      case InputAxis::Source::MouseX: s.raw = s.value = mouseDelta_.x * a.sensitivity; break;
      case InputAxis::Source::MouseY: s.raw = s.value = mouseDelta_.y * a.sensitivity; break;
      case InputAxis::Source::MouseWheel: s.raw = s.value = scroll_ * a.sensitivity; break;
      case InputAxis::Source::Keys: {
        // Unused key slots are None and must not count as held.
        auto on = [&](KeyCode k) { return k != KeyCode::None && held_[Index(k)]; };
        float target = 0.0f;
        // Opposite keys held together cancel to 0, and the value then falls back by gravity.
        if (on(a.positive) || on(a.altPositive)) target += 1.0f;
        if (on(a.negative) || on(a.altNegative)) target -= 1.0f;
        s.raw = target;
        if (target != 0.0f) {
          // At -0.6 with the positive key pressed, the value restarts from 0 and, at 3 units per
          // second and 1/60 s, becomes 0.05 this frame.
          if (a.snap && s.value * target < 0.0f) s.value = 0.0f;
          s.value = std::clamp(s.value + target * a.sensitivity * dt, -1.0f, 1.0f);
        } else {
          float back = a.gravity * dt;
          // A value within one step of 0 lands on it exactly instead of swinging past: with a step
          // of 0.05, 0.04 becomes 0 and -0.5 becomes -0.45.
          s.value = std::fabs(s.value) <= back ? 0.0f : s.value - (s.value > 0.0f ? back : -back);
        }
        break;
      }
    }
  }
}

// ---------------------------------------------------------------- axes and buttons

const Input::AxisState* Input::FindAxis(std::string_view name) const {
  // The pointer returned refers into axes_, so it must not be kept across a SetAxis that adds an
  // axis.
  for (const AxisState& s : axes_)
    if (s.axis.name == name) return &s;
  if (std::find(unknownReported_.begin(), unknownReported_.end(), name) == unknownReported_.end()) {
    unknownReported_.emplace_back(name);
    engine_.log.Error("input axis or button '" + std::string(name) + "' is not defined");
  }
  return nullptr;
}

const InputButton* Input::FindButton(std::string_view name) const {
  for (const InputButton& b : buttons_)
    if (b.name == name) return &b;
  FindAxis(name);  // reports the unknown name once
  return nullptr;
}

float Input::GetAxis(std::string_view name) const {
  const AxisState* s = FindAxis(name);
  return s ? s->value : 0.0f;
}

float Input::GetAxisRaw(std::string_view name) const {
  const AxisState* s = FindAxis(name);
  return s ? s->raw : 0.0f;
}

bool Input::GetButton(std::string_view name) const {
  const InputButton* b = FindButton(name);
  return b && ((b->key != KeyCode::None && GetKey(b->key)) || (b->altKey != KeyCode::None && GetKey(b->altKey)));
}

bool Input::GetButtonDown(std::string_view name) const {
  const InputButton* b = FindButton(name);
  // Either key going down counts, even while the other is held.
  return b &&
         ((b->key != KeyCode::None && GetKeyDown(b->key)) || (b->altKey != KeyCode::None && GetKeyDown(b->altKey)));
}

bool Input::GetButtonUp(std::string_view name) const {
  const InputButton* b = FindButton(name);
  // True as soon as one of the keys goes up, so GetButton can still be true in the same frame
  // through the other.
  return b && ((b->key != KeyCode::None && GetKeyUp(b->key)) || (b->altKey != KeyCode::None && GetKeyUp(b->altKey)));
}

void Input::SetAxis(InputAxis axis) {
  for (AxisState& s : axes_)
    if (s.axis.name == axis.name) {
      // Replaces the settings but keeps value and raw, so a held axis carries on smoothly from
      // where it was.
      s.axis = std::move(axis);
      return;
    }
  axes_.push_back({std::move(axis)});
}

void Input::SetButton(InputButton button) {
  for (InputButton& b : buttons_)
    if (b.name == button.name) {
      b = std::move(button);
      return;
    }
  buttons_.push_back(std::move(button));
}

}  // namespace platform

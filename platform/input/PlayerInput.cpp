/*
 * Registers with the Input service while enabled, and on each Sample first settles the control
 * scheme, then maps keys and mouse to the holder. The last written values are remembered here
 * rather than read back from the holder, so a change made there by another writer does not trigger
 * a write.
 */
#include "platform/input/PlayerInput.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/MovementInput.h"

namespace platform {

PlayerInput::PlayerInput(const PlayerInput& o)
    : Component(o),
      movement(o.movement),
      neverAutoSwitchControlSchemes(o.neverAutoSwitchControlSchemes),
      defaultControlScheme(o.defaultControlScheme) {}

void PlayerInput::Awake() {
  if (!movement) movement = GetComponent<MovementInput>();
  scheme_ = defaultControlScheme;
}

void PlayerInput::OnEnable() { engine->Service<Input>().Register(this); }

void PlayerInput::OnDisable() {
  // Looks the service up without requiring it, so disabling works when there is no Input.
  if (Input* in = engine->FindService<Input>()) in->Unregister(this);
}

void PlayerInput::Sample(const Input& input) {
  bool touchUsed = false;
  for (const Touch& t : input.Touches())
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) touchUsed = true;
  const bool keyboardUsed = input.anyKeyDown() || input.mouseDelta().sqrMagnitude() > 0.0f;
  if (!neverAutoSwitchControlSchemes) {
    // Touch wins when both devices are used in the same frame.
    if (touchUsed) {
      scheme_ = "Touch";
    } else if (keyboardUsed) {
      scheme_ = "KeyboardMouse";
    }
  }
  MovementInput* m = movement.get();
  if (!m || scheme_ != "KeyboardMouse") return;

  auto held = [&](KeyCode a, KeyCode b) { return input.GetKey(a) || input.GetKey(b); };
  Vector2 move{(held(KeyCode::D, KeyCode::RightArrow) ? 1.0f : 0.0f) - (held(KeyCode::A, KeyCode::LeftArrow) ? 1.0f : 0.0f),
               (held(KeyCode::W, KeyCode::UpArrow) ? 1.0f : 0.0f) - (held(KeyCode::S, KeyCode::DownArrow) ? 1.0f : 0.0f)};
  // Opposite keys have already cancelled to 0. W with D gives (1, 1), scaled here to about (0.707,
  // 0.707) so diagonals are no faster.
  move = move.normalized();
  if (!(move == lastMove_)) {
    m->MoveInput(move);
    lastMove_ = move;
  }
  const bool sprint = input.GetKey(KeyCode::LeftShift);
  if (sprint != lastSprint_) {
    m->SprintInput(sprint);
    lastSprint_ = sprint;
  }
  const Vector2 d = input.mouseDelta();
  if (d.sqrMagnitude() > 0.0f) {
    m->LookInput(d);
    // Remembers that a zero is owed: the first still frame writes it once, otherwise the last
    // delta would keep turning the view.
    lookMoving_ = true;
  } else if (lookMoving_) {
    m->LookInput({});
    lookMoving_ = false;
  }
}

}  // namespace platform

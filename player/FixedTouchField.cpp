/*
 * Turns pointer movement over a field into the look value of fps. Entering records the pointer and
 * its start position, each update measures the distance moved since the one before, and leaving
 * sends a zero look. Movement is measured only while both Pressed and toque are set.
 */
#include "player/FixedTouchField.h"

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/MovementInput.h"

using namespace platform;

namespace {
// The primary pointer: the first touch when there is one, else the mouse.
Vector2 PrimaryPosition(const Input& in) { return in.touchCount() > 0 ? in.GetTouch(0).position : in.mousePosition(); }
}  // namespace

void FixedTouchField::SetLook(Vector2 v) {
  if (fps) fps->look = v;
}

void FixedTouchField::Update() {
  const Input& in = engine->Service<Input>();
  saved = PointerOld;
  if (in.touchCount() == 1) toque = true;
  if (Pressed && toque) {
    // Sends the distance measured by the previous update, because TouchDist is refreshed only
    // below.
    SetLook({TouchDist.x, -TouchDist.y});
    if (PointerId == 1 && in.touchCount() >= 2) {
      Vector2 p = in.GetTouch(1).position;
      TouchDist = p - PointerOld;
      PointerOld = p;
    } else {
      Vector2 p = PrimaryPosition(in);
      TouchDist = p - PointerOld;
      PointerOld = p;
    }
  } else {
    TouchDist = Vector2{};
  }
}

void FixedTouchField::OnPointerEnter(const PointerEventData& e) {
  Pressed = true;
  PointerId = e.pointerId;
  PointerOld = e.position;
  const Input& in = engine->Service<Input>();
  const int half = engine->Service<Application>().screen.width / 2;
  // When the second touch lies on the left half, the reference point returns to the one held
  // before the last update instead of the entry position.
  if (in.touchCount() >= 2 && in.GetTouch(1).position.x < static_cast<float>(half)) PointerOld = saved;
}

void FixedTouchField::OnPointerExit(const PointerEventData&) {
  Pressed = false;
  SetLook({});
}

void FixedTouchField::PressedButton() {
  Pressed = true;
  SetLook({TouchDist.x, -TouchDist.y});
}

void FixedTouchField::UpButton() {
  // Unless exactly one touch is present the release is ignored, and Pressed and the look value
  // stay as they are.
  if (engine->Service<Input>().touchCount() != 1) return;
  Pressed = false;
  toque = true;
  SetLook({});
}

const OperationTable* FixedTouchField::Operations() const {
  static const OperationTable table = OperationTable::Of<FixedTouchField>(
      {{"PressedButton", &FixedTouchField::PressedButton}, {"UpButton", &FixedTouchField::UpButton}});
  return &table;
}

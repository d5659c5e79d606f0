#include "player/TouchHud.h"

#include "platform/input/Input.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

using namespace platform;

namespace {

bool Held(const GameObject& group) {
  for (const Button* b : group.GetComponentsInChildren<Button>())
    if (b->IsPressed()) return true;
  for (const OnScreenJoystick* j : group.GetComponentsInChildren<OnScreenJoystick>())
    if (j->IsHeld()) return true;
  return false;
}

}  // namespace

void TouchHud::Update() {
  GameObject* group = controls.get();
  if (!group) return;
  const bool touch = engine->Service<Input>().device() == InputDevice::Touch;
  for (const StandIn& s : standIns) {
    Text* t = s.text.get();
    const Text* counter = s.counter.get();
    if (!t) continue;
    if (t->gameObject->ActiveSelf() != !touch) t->gameObject->SetActive(!touch);
    if (!touch && counter) {
      std::string shown = s.label + counter->text;
      if (t->text != shown) t->text = std::move(shown);
    }
  }
  if (touch == group->ActiveSelf()) return;
  // A finger may still hold FIRE or the stick when a key is pressed: let go before hiding. Only
  // then, since a release writes the stick's zero over what the keys just moved.
  if (!touch && Held(*group)) engine->Service<UISystem>().ReleaseAllUnder(group);
  group->SetActive(touch);
}

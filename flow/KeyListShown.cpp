#include "flow/KeyListShown.h"

#include "platform/input/Input.h"

using namespace platform;

// At once when the tab opens, so a phone never sees the list for a frame.
void KeyListShown::OnEnable() { Follow(); }

void KeyListShown::Update() { Follow(); }

void KeyListShown::Follow() {
  GameObject* list = keys.get();
  if (!list || !engine) return;
  const bool shown = engine->Service<Input>().device() != InputDevice::Touch;
  if (list->ActiveSelf() != shown) list->SetActive(shown);
}

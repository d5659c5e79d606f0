/*
 * Keeps a list of actions, each with a rebindable key, a default key and a pad button, and looks
 * them up by exact name. Lookups scan the list in definition order. Changes to a key or pad button
 * raise a shared version counter that readers can compare.
 */
#include "platform/input/KeyBindings.h"

namespace platform {

// An existing name keeps its current key even if the default changes, so a rebinding survives a
// repeated call.
void KeyBindings::Define(std::string_view name, std::string_view label, KeyCode defaultKey, KeyCode pad) {
  if (Action* a = Mutable(name)) {
    a->label = std::string(label);
    a->defaultKey = defaultKey;
    if (a->pad != pad) {
      a->pad = pad;
      ++version_;
    }
    return;
  }
  // Growing the vector may move its elements, so pointers from Find or Holder must not be kept
  // across this.
  actions_.push_back({std::string(name), std::string(label), defaultKey, defaultKey, pad});
  ++version_;
}

KeyBindings::Action* KeyBindings::Mutable(std::string_view name) {
  for (Action& a : actions_)
    if (a.name == name) return &a;
  return nullptr;
}

const KeyBindings::Action* KeyBindings::Find(std::string_view name) const {
  for (const Action& a : actions_)
    if (a.name == name) return &a;
  return nullptr;
}

KeyCode KeyBindings::Key(std::string_view name) const {
  const Action* a = Find(name);
  return a ? a->key : KeyCode::None;
}

KeyCode KeyBindings::Pad(std::string_view name) const {
  const Action* a = Find(name);
  return a ? a->pad : KeyCode::None;
}

const KeyBindings::Action* KeyBindings::Holder(KeyCode key) const {
  // Without this, None would match the first action that has no key.
  if (key == KeyCode::None) return nullptr;
  for (const Action& a : actions_)
    if (a.key == key) return &a;
  return nullptr;
}

bool KeyBindings::Bind(std::string_view name, KeyCode key) {
  Action* a = Mutable(name);
  if (!a || key == KeyCode::None || key >= KeyCode::Count || IsPadKey(key)) return false;
  // Rebinding to the same key succeeds but leaves the version alone.
  if (a->key != key) {
    a->key = key;
    ++version_;
  }
  return true;
}

void KeyBindings::Swap(std::string_view a, std::string_view b) {
  Action* x = Mutable(a);
  Action* y = Mutable(b);
  if (!x || !y || x == y) return;
  std::swap(x->key, y->key);
  ++version_;
}

void KeyBindings::ResetAll() {
  for (Action& a : actions_) a.key = a.defaultKey;
  ++version_;
}

bool KeyBindings::AllDefault() const {
  for (const Action& a : actions_)
    if (a.key != a.defaultKey) return false;
  return true;
}

}  // namespace platform

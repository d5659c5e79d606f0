#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/input/KeyCode.h"

namespace platform {

class Engine;

/// Named actions of the game, each bound to one keyboard or mouse key (the player may rebind it)
/// and to a fixed game-controller button. The game defines the actions; the options rebind them.
class KeyBindings : public Subsystem {
 public:
  struct Action {
    std::string name;
    /// How the action reads in the options and the help ("Reload").
    std::string label;
    KeyCode key = KeyCode::None;
    KeyCode defaultKey = KeyCode::None;
    KeyCode pad = KeyCode::None;
  };

  explicit KeyBindings(Engine&) {}

  /// Adds an action bound to its default key; defining it again keeps a rebound key.
  void Define(std::string_view name, std::string_view label, KeyCode defaultKey, KeyCode pad = KeyCode::None);
  /// The action of that name, or null.
  const Action* Find(std::string_view name) const;
  /// The action's key (None when unknown).
  KeyCode Key(std::string_view name) const;
  /// The action's pad button (None when unknown or without one).
  KeyCode Pad(std::string_view name) const;
  /// Every action in the order defined.
  const std::vector<Action>& Actions() const { return actions_; }
  /// The action holding a key, or null.
  const Action* Holder(KeyCode key) const;
  /// Binds an action to a key as it is (no check for another holder); false for an unknown action
  /// or a key that cannot be bound (None, a pad button).
  bool Bind(std::string_view name, KeyCode key);
  /// Exchanges two actions' keys.
  void Swap(std::string_view a, std::string_view b);
  /// Every action back on its default key.
  void ResetAll();
  /// Whether every action sits on its default key.
  bool AllDefault() const;
  /// Set while the options wait for the key of a rebinding: the game's own key handlers stand back
  /// so the key pressed (Esc among them) only answers the options.
  bool listening = false;
  /// Which load of the settings file the keys came from (kept by the game that applies them).
  std::uint32_t settingsApplied = 0;
  /// Changes with every change of a binding, so readers can tell when to refresh.
  std::uint32_t Version() const { return version_; }

 private:
  Action* Mutable(std::string_view name);
  std::vector<Action> actions_;
  std::uint32_t version_ = 0;
};

}  // namespace platform

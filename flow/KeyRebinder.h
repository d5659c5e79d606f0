#pragma once
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Operations.h"
#include "platform/input/KeyCode.h"

namespace platform {
class Text;
}  // namespace platform
class KeyRebinder;

/// One row of the key list in the options: the action's label and its key; a tap or click asks
/// for a new key.
class KeyBindingRow : public platform::Behaviour {
 public:
  std::string action;
  platform::Ref<KeyRebinder> rebinder;
  /// The row's text: "Reload    R".
  platform::Ref<platform::Text> label;

  void Press();
  const platform::OperationTable* Operations() const override;
};

/// Rebinding in the options: a row pressed waits for a key (Esc cancels); a key another action
/// holds asks whether to swap the two; "Reset" puts every action back on its default. Every change
/// is kept in the settings file.
class KeyRebinder : public platform::Behaviour {
 public:
  std::vector<platform::Ref<KeyBindingRow>> rows;
  /// What the rebinding waits for or asks ("Press a key for Reload (Esc cancels)").
  platform::Ref<platform::Text> status;
  /// Shown while a swap is asked.
  platform::Ref<platform::GameObject> swapButtons;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// Waits for the key of an action.
  void Listen(const std::string& action);
  /// The asked swap: done, or dropped.
  void Swap();
  void Cancel();
  /// Every action back on its default key.
  void ResetKeys();

  /// The action waiting for a key (empty when none).
  const std::string& Waiting() const { return waiting_; }
  const platform::OperationTable* Operations() const override;

 private:
  void Refresh();
  void Done(const std::string& text);
  std::string waiting_;
  platform::KeyCode asked_ = platform::KeyCode::None;
  std::uint32_t seen_ = ~0u;
};

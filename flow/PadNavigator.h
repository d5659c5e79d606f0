#pragma once
#include "platform/core/Engine.h"
#include "platform/math/Vector2.h"

namespace platform {
class Image;
}  // namespace platform

/// Menus played with a game controller: while the pad is the device in use, one control of this
/// canvas has the focus, shown by a highlight over it. The d-pad or the left stick moves the focus
/// to the nearest reachable control that way (a slider takes left and right as its value); A
/// presses the focused control (a toggle flips, a dropdown steps to its next option); B presses
/// the panel's way back (its "Back", "Close", "OK" or "Continue" button). Only controls a tap could
/// reach count, so a panel over others keeps the focus to itself.
class PadNavigator : public platform::Behaviour {
 public:
  /// The highlight, placed over the focused control (hidden while no pad is in use).
  platform::Ref<platform::Image> highlight;
  /// Seconds a held direction waits before it repeats, and between repeats.
  float repeatDelay = 0.4f, repeatEvery = 0.15f;

  void Update() override;

  /// The focused control's object (null when none).
  platform::GameObject* Focused() const { return focused_.get(); }

 private:
  std::vector<platform::GameObject*> Reachable() const;
  void Move(platform::Vector2 dir, const std::vector<platform::GameObject*>& controls);
  void Press(platform::GameObject* go);
  void Back(const std::vector<platform::GameObject*>& controls);
  bool Nudge(platform::GameObject* go, float dir);
  void Show(bool on);
  platform::Ref<platform::GameObject> focused_;
  platform::Vector2 heldDir_;
  float heldFor_ = 0.0f, nextRepeat_ = 0.0f;
};

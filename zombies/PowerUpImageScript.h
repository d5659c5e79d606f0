#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"
#include "platform/math/Vector2.h"

namespace platform {
class Animation;
class AnimationState;
}  // namespace platform

/// Sits on the HUD skull icon: lets the pause menu freeze and resume the icon's animation.
class PowerUpImageScript : public platform::Behaviour {
 public:
  /// The clip player on the icon, found at start.
  platform::Ref<platform::Animation> animationComponent;
  /// The state of its first clip (lives as long as the clip player).
  platform::AnimationState* currentAnimation = nullptr;
  /// The clip's time when paused.
  float savedTime = 0.0f;
  /// Frozen by PauseAnimation.
  bool isPaused = false;

  PowerUpImageScript() = default;
  /// A copy finds its own clip player at its start.
  PowerUpImageScript(const PowerUpImageScript& o);

  /// Finds the clip player and its first clip.
  void Start() override;
  /// The clip animates the icon's scale; the HUD lays out by rectangle, so the size follows it here.
  void LateUpdate() override;

  /// Freezes the icon's clip where it is.
  void PauseAnimation();
  /// Lets the frozen clip go on from where it stopped.
  void ResumeAnimation();

  const platform::OperationTable* Operations() const override;

 private:
  platform::Vector2 size_;
  bool haveSize_ = false;
};

#pragma once
#include <memory>

#include "platform/core/Engine.h"
#include "platform/input/KeyCode.h"

namespace platform {
class Animation;
class AnimationClip;
}  // namespace platform

/// Plays a weapon's fire, reload and draw clips on key presses.
class WeaponAnimation : public platform::Behaviour {
 public:
  platform::Ref<platform::Animation> anim;
  std::shared_ptr<platform::AnimationClip> fire;
  std::shared_ptr<platform::AnimationClip> reload;
  std::shared_ptr<platform::AnimationClip> draw;
  platform::KeyCode reloadKey = platform::KeyCode::R;
  platform::KeyCode fireKey = platform::KeyCode::Mouse0;
  platform::KeyCode drawKey = platform::KeyCode::D;

  void Awake() override;
  void Update() override;
};

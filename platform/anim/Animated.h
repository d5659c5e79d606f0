#pragma once
#include "platform/core/Component.h"

namespace platform {

/// Base of the components the animation system advances once per frame (animators and clip players).
class Animated : public Component {
 public:
  /// Advance in real time instead of game time (menus that animate while the game is paused).
  bool useUnscaledTime = false;

  /// Moves playback on by dt seconds, fires the events reached and writes the pose.
  virtual void Advance(float dt) = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Animated() = default;
  Animated(const Animated& o) : Component(o), useUnscaledTime(o.useUnscaledTime) {}
};

}  // namespace platform

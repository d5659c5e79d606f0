#pragma once
#include <functional>

#include "platform/core/Engine.h"
#include "scenes/common/PlayerRig.h"

namespace testing_support {

/// A floor, a wall and the assembled player in a scene of its own, loaded and started.
struct PlayerScene {
  platform::Engine engine;
  scenes::PlayerRig rig;

  /// extra runs inside the scene build, after the player exists.
  explicit PlayerScene(std::function<void(platform::Engine&, scenes::PlayerRig&)> extra = {});
  /// Runs n frames of one physics step each.
  void Steps(int n);
  /// Steps until pred holds; returns the number of steps taken, or -1 after max.
  int StepsUntil(const std::function<bool()>& pred, int max);
};

}  // namespace testing_support

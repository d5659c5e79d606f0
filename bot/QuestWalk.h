#pragma once
#include <string>
#include <vector>

#include "bot/Stations.h"
#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

/// The ritual side quest, done when no zombie is near: the bot walks over the navigation surface to
/// the rocks and the sphere it can see in the world, then to the empty slots and the pedestal, and
/// presses the quest button each piece shows.
class QuestWalk {
 public:
  QuestWalk(platform::Engine& engine, const Stations& stations) : engine_(engine), stations_(stations) {}

  /// The next quest piece to walk to (false when there is none left) and its button's name. A new
  /// look round every half second (frame numbers); in between it keeps to what it chose.
  bool Target(platform::Vector3 from, long frame, platform::Vector3& target, const char*& button);
  /// The direction to walk toward a target over the navigation surface (zero when there).
  platform::Vector3 Direction(platform::Vector3 from, platform::Vector3 target);
  /// Some rock or the sphere lies out of reach (behind a door not bought yet).
  bool Blocked() const { return blocked_; }
  void Reset();

 private:
  platform::Engine& engine_;
  const Stations& stations_;
  // The walk: the path followed and when it was planned.
  std::vector<platform::Vector3> path_;
  platform::Vector3 goal_;
  float replan_ = 0.0f;
  // The piece chosen at the last look round, its button's name, and when.
  bool has_ = false;
  bool blocked_ = false;
  platform::Vector3 chosen_;
  std::string button_;
  long chosenFrame_ = -1000;
};

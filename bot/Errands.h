#pragma once
#include <string>
#include <vector>

#include "bot/BotTuning.h"
#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace platform {
class Transform;
}

/// The bot's errands and shopping in the lulls between fights: which station to walk to (a wall
/// gun's ammunition, a new gun, a door, a perk drink), the walk there over the navigation surface,
/// and the station's button to tap once it shows.
class Errands {
 public:
  Errands(platform::Engine& engine, const BotTuning& tuning) : engine_(engine), tuning_(tuning) {}

  /// Counts down the rest after an errand; picks a new errand every so often in a lull. While the
  /// quest waits on a door (questBlocked), the points go to the cheapest door first.
  void Update(platform::GameObject& body, bool lull, long frame, float dt, bool questBlocked);
  /// Steering toward the errand's station along the navigation surface; false when there is none.
  bool Heading(const platform::Transform& body, float dt, long frame, float& yawErr, bool& arrived);
  /// An errand is under way.
  bool Active() const { return errand_.active; }
  /// The station's button, once it shows (null before).
  const char* ShownButton() const;
  /// The station's button was tapped: the errand is done.
  void Tapped();
  /// Shop buttons tapped so far.
  long Taps() const { return taps_; }
  void Reset();

 private:
  struct Errand {
    platform::Ref<platform::GameObject> station;
    platform::Ref<platform::GameObject> button;
    platform::Vector3 standAt;
    bool active = false;
  };
  void Choose(platform::GameObject& body, bool questBlocked);

  platform::Engine& engine_;
  const BotTuning& tuning_;
  // The errand under way, its path and how long it has gone without getting closer.
  Errand errand_;
  std::vector<platform::Vector3> path_;
  float repathIn_ = 0.0f, stuck_ = 0.0f, best_ = 1e9f, cooldown_ = 0.0f, age_ = 0.0f;
  long taps_ = 0;
  std::string buttonName_;
  // The last frame the errand was walked (a fight in between restarts its progress check).
  long walkedFrame_ = -1000;
};

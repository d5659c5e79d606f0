#pragma once
#include <vector>

#include "bot/BotTuning.h"
#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace platform {
class Collider;
class Transform;
}  // namespace platform

/// What the bot sees, by rays only. A zombie is in sight when a ray from the player's camera toward
/// a zombie's object (tagged "TargetFollow") first meets a hit collider, that zombie's or one in
/// front of it; the zombies' records are never read. Power-ups are known by sight, as a player knows
/// them, and walls by a ray in front of the feet.
class Eyes {
 public:
  struct Sight {
    bool seen = false;
    platform::Vector3 aim;
    float distance = 0.0f;
  };

  /// Frames between two gatherings of the zombies' objects (new ones are noticed within half a
  /// second), and between two glances for power-ups.
  static constexpr long kGlanceEvery = 25;

  Eyes(platform::Engine& engine, const BotTuning& tuning) : engine_(engine), tuning_(tuning) {}

  /// A fresh look for the nearest zombie in sight; frame numbers pace the glances round the room.
  Sight Look(const platform::Transform& camera, float aspect, long frame);
  /// Follows the collider seen last while it stays switched on (between two fresh looks).
  Sight Follow(platform::Vector3 eye) const;
  /// The collider seen last, or null.
  bool FollowsSomething() const { return static_cast<bool>(seen_); }
  void LoseSight() { seen_ = nullptr; }
  /// Zombies in sight (a ray from the eye meets a zombie) within radius of a point.
  int CrowdAround(platform::Vector3 eye, platform::Vector3 point, float radius) const;
  /// The nearest untaken power-up in sight (nothing between the eye and it), or null.
  platform::GameObject* PowerUpInSight(platform::Vector3 eye) const;
  /// A pick-up that has not been taken still shows its model.
  static bool Untaken(const platform::GameObject& go);
  /// A wall (or anything solid) within distance of the body's knees along a direction.
  bool Blocked(const platform::Transform& body, platform::Vector3 direction, float distance) const;

  /// Free floor along a direction from the body's knees, up to distance (metres).
  float Room(const platform::Transform& body, platform::Vector3 direction, float distance) const;
  /// Zombies confirmed in sight by the last look, which stops once no farther one could be nearer.
  int Visible() const { return visible_; }
  void ForgetVisible() { visible_ = 0; }
  /// Forgets what it saw (a new scene).
  void Reset();

 private:
  platform::Engine& engine_;
  const BotTuning& tuning_;
  int visible_ = 0;
  platform::Ref<platform::Collider> seen_;
  // The zombies' objects, gathered afresh every so often (a glance round the room), not each look.
  std::vector<platform::Ref<platform::GameObject>> targets_;
  long targetsFrame_ = -1000;
};

#pragma once
#include <vector>

#include "platform/core/Engine.h"

namespace platform {
class Collider;
}
class Enemy;

/// A grenade's blast volume (tag "GrenadeRange"): marks the zombies it touches for the blast damage
/// and takes 90 health from a player standing in it. Lives about 0.1 s.
class GrenadeRange : public platform::Behaviour {
 public:
  /// Blast damage.
  float d = 0.0f;
  /// The zombie touched last.
  platform::Ref<Enemy> en;

  void LateUpdate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  /// The only tags the handler reacts to.
  const platform::TagFilter* TriggerTags() const override {
    static const platform::TagFilter tags{"Enemy", "Player"};
    return &tags;
  }

 private:
  // Zombies this blast marked; a mark no hit zone settled by the frame's end is dropped.
  std::vector<platform::Ref<Enemy>> marked_;
};

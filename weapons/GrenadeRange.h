#pragma once
#include <vector>

#include "platform/core/Engine.h"

namespace platform {
class Collider;
}
class Enemy;
class GetDamage;

/// A grenade's blast volume (tag "GrenadeRange"): marks the zombies it touches for the blast damage
/// and takes 90 health from a player standing in it. Lives about 0.1 s.
class GrenadeRange : public platform::Behaviour {
 public:
  /// Blast damage.
  float d = 0.0f;
  /// The zombie touched last.
  platform::Ref<Enemy> en;

  /// True once this blast has hurt the zombie.
  bool Settled(const Enemy& zombie) const;
  /// Records that this blast hurt the zombie.
  void Settle(Enemy& zombie);
  /// A zone met the blast before the blast marked its zombie: it is settled when the mark comes.
  void Await(GetDamage& zone);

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
  // Zombies this blast has hurt, and zones still waiting for their zombie's mark.
  std::vector<platform::Ref<Enemy>> settled_;
  std::vector<platform::Ref<GetDamage>> waiting_;
};

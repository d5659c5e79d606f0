#pragma once
#include "platform/core/Engine.h"

namespace platform {
class Collider;
}

class Enemy;

/// The blast volume of an explosive projectile: hurts what it touches until the end of that frame.
class DamageRange : public platform::Behaviour {
 public:
  /// The zombie touched last.
  platform::Ref<Enemy> en;
  /// Touched something: the blast goes at the end of this frame.
  bool isDestroyed = false;
  /// Not used.
  float d = 0.0f;

  /// Zombie, player or level geometry touching the blast.
  void OnTriggerEnter(platform::Collider& other) override;
  /// The only tags the handler reacts to.
  const platform::TagFilter* TriggerTags() const override {
    static const platform::TagFilter tags{"Enemy", "Player", "Enviroment"};
    return &tags;
  }
  /// Removes the blast once it has touched something.
  void LateUpdate() override;
};

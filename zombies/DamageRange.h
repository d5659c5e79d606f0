#pragma once
#include "platform/core/Engine.h"

namespace platform {
class Collider;
}

class Enemy;

/// The blast volume of an explosive projectile: hurts what it touches until the end of that frame.
class DamageRange : public platform::Behaviour {
 public:
  platform::Ref<Enemy> en;
  bool isDestroyed = false;
  float d = 0.0f;

  void OnTriggerEnter(platform::Collider& other) override;
  void LateUpdate() override;
};

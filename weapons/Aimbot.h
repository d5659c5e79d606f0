#pragma once
#include <limits>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/KeptComponent.h"

namespace platform {
class Image;
}

class Enemy;

/// The aim assist: turns the player's body toward living zombies in its view cone at a limited
/// speed, and colours the indicator red while a zombie is in the cone. Disabling the component
/// switches it off.
class Aimbot : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> player;
  platform::Ref<platform::GameObject> fovStartPoint;
  platform::Ref<platform::Image> image;
  int lookSpeed = 0;
  float maxAngle = 0.0f;
  float distanceAim = 0.0f;
  float distanceCheck = 0.0f;
  /// Every zombie root, as of the last start or death of a zombie.
  std::vector<platform::Ref<platform::GameObject>> enemies;
  platform::Quaternion targetRotation = platform::Quaternion::identity();
  platform::Quaternion lookAt = platform::Quaternion::identity();

  void FixedUpdate() override;

  /// Whether enemy lies inside the cone around looker's forward direction, and is either nearer
  /// than distanceAim or farther than distanceCheck from the player.
  bool EnemyInFieldOfView(const platform::GameObject& looker, const platform::GameObject& enemy) const;

  /// The view cone's angle and the cosines clearly inside and outside its edge.
  struct Cone {
    float maxAngle, inside, outside;
  };

 private:
  const Cone& ConeNow() const;
  mutable Cone cone_{std::numeric_limits<float>::quiet_NaN(), 2.0f, -2.0f};
  // Each listed zombie's record, kept: most zombies are in view most of the time.
  std::vector<platform::KeptComponent<Enemy>> records_;
};

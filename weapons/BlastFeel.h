#pragma once
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace platform {
class Light;
class MeshRenderer;
}  // namespace platform

/// How a burst looks and feels over its life: the fireball swells and dies, a flash of light on the
/// surroundings fades, smoke puffs swell, rise and thin out, and the player's view shakes by his
/// distance. On the burst's template; every copy runs its own.
class BlastFeel : public platform::Behaviour {
 public:
  /// The fireball and its full size (local scale) and life.
  platform::Ref<platform::GameObject> fireball;
  platform::Vector3 fireballSize{1, 1, 1};
  float fireballTime = 0.45f;
  /// The flash and how bright it starts and how long it lasts.
  platform::Ref<platform::Light> flash;
  float flashIntensity = 6.0f;
  float flashTime = 0.35f;
  /// Smoke puffs: each swells to twice its size, rises and thins out over smokeTime.
  std::vector<platform::Ref<platform::MeshRenderer>> smoke;
  float smokeTime = 3.2f;
  float smokeRise = 0.7f;
  float smokeAlpha = 0.6f;
  /// View shake at the blast and how far it reaches.
  float shake = 1.0f;
  float shakeReach = 18.0f;
  /// Seconds since the burst.
  float age = 0.0f;

  void Start() override;
  void Update() override;

 private:
  void Pose();
  std::vector<platform::Vector3> smokeStart_;
  std::vector<platform::Vector3> smokeSize_;
};

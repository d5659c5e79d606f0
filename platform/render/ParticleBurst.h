#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Color.h"

namespace platform {

/// A short spray of small glowing or coloured specks (impact sparks, blood, dust) thrown from the
/// object along its forward axis when it is enabled. Particles live in game time, fall under gravity
/// and fade; the effect's object is usually a template copy removed after a timed removal.
class ParticleBurst : public Component {
 public:
  /// Particles per emission.
  int count = 12;
  /// Seconds each particle lives.
  float lifetime = 0.45f;
  /// Launch speed range, metres per second.
  float minSpeed = 1.5f;
  /// Fastest launch speed.
  float maxSpeed = 4.0f;
  /// Half-angle of the launch cone around the forward axis, degrees.
  float coneAngle = 50.0f;
  /// Edge of a particle, metres (at birth; it shrinks to endSize).
  float startSize = 0.05f;
  /// Edge of a particle at the end of its life.
  float endSize = 0.01f;
  /// Downward acceleration, metres per second squared.
  float gravity = 9.81f;
  /// Colour at birth.
  Color startColor{1.0f, 0.85f, 0.4f, 1.0f};
  /// Colour at death (alpha 0 fades out).
  Color endColor{0.6f, 0.2f, 0.05f, 0.0f};
  /// Emit as soon as the object is shown.
  bool playOnEnable = true;

  /// One speck.
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0.0f;
  };

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// Throws count new particles from the object's position (deterministic per burst).
  void Emit();
  /// Living particles.
  const std::vector<Particle>& Particles() const { return particles_; }
  /// Colour and size of a particle at its age.
  Color ColorOf(const Particle& p) const;
  /// Edge of a particle at its age.
  float SizeOf(const Particle& p) const;

 private:
  float Next();
  std::vector<Particle> particles_;
  std::uint64_t state_ = 0;
};

}  // namespace platform

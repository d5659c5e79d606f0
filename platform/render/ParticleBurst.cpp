/*
 * Simulates a burst of particles on the CPU. Emit seeds a private generator and appends particles,
 * Update moves, ages and removes them, and ColorOf and SizeOf derive the look from age alone. The
 * component is listed in the render scene while enabled, and disabling it drops its remaining
 * particles.
 */
#include "platform/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/RenderScene.h"

namespace platform {

void ParticleBurst::OnEnable() {
  engine->Service<RenderScene>().Add(this);
  if (playOnEnable) Emit();
}

void ParticleBurst::OnDisable() {
  engine->Service<RenderScene>().Remove(this);
  particles_.clear();
}

float ParticleBurst::Next() {
  // A generator of its own: effects must not draw from the game's random numbers.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 7;
  state_ ^= state_ << 17;
  // The top 24 bits over 2^24 give a value in [0, 1) that a float holds exactly, so 1 is never
  // returned.
  return static_cast<float>(state_ >> 40) / static_cast<float>(1u << 24);
}

void ParticleBurst::Emit() {
  // Seeded from where and when it fires, so a replayed game sprays the same way.
  Vector3 p = transform->Position();
  state_ = 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(engine->time.frameCount) * 0x100000001B3ull ^
           static_cast<std::uint64_t>(std::lround(p.x * 1000.0f + p.y * 7919.0f + p.z * 104729.0f));
  // Shifts and xors of zero stay zero, so a zero state would make every draw 0.
  if (state_ == 0) state_ = 1;
  Vector3 fwd = transform->Forward(), right = transform->Right(), up = transform->Up();
  // The clamp to 89 degrees keeps the tangent finite.
  float cone = std::tan(Mathf::Clamp(coneAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
  for (int i = 0; i < count; ++i) {
    // The square root spreads directions evenly over the cone's cross-section; without it they
    // would crowd the axis.
    float a = Next() * 2.0f * Mathf::PI, r = std::sqrt(Next()) * cone;
    Vector3 dir = (fwd + right * (std::cos(a) * r) + up * (std::sin(a) * r)).normalized();
    float speed = minSpeed + (maxSpeed - minSpeed) * Next();
    particles_.push_back({p, dir * speed, 0.0f});
  }
}

void ParticleBurst::Update() {
  float dt = engine->time.deltaTime;
  for (Particle& q : particles_) {
    // Velocity changes before position, so a step already moves with this frame's gravity.
    q.velocity.y -= gravity * dt;
    q.position += q.velocity * dt;
    q.age += dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [&](const Particle& q) { return q.age >= lifetime; }),
                   particles_.end());
}

Color ParticleBurst::ColorOf(const Particle& p) const {
  // The guard avoids dividing by a zero lifetime and goes straight to the end colour.
  return Color::Lerp(startColor, endColor, lifetime > 0 ? p.age / lifetime : 1.0f);
}

float ParticleBurst::SizeOf(const Particle& p) const {
  return Mathf::Lerp(startSize, endSize, lifetime > 0 ? p.age / lifetime : 1.0f);
}

}  // namespace platform

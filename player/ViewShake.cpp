/*
 * Blast turns distance into an amount for each ViewShake, Shake adds it to strength up to 1, and
 * Update drains strength and writes the matching rotation.
 */
#include "player/ViewShake.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Quaternion.h"

using namespace platform;

void ViewShake::Update() {
  if (strength <= 0.0f) return;
  const float dt = engine->time.deltaTime;
  t_ += dt;
  // Drained before the angle is computed, so the last frame reaches 0 and writes the identity
  // before the early return takes over.
  strength = std::max(0.0f, strength - decay * dt);
  // A shudder from sines at unrelated rates: no random numbers, so a replay shakes the same way.
  const float a = maxAngle * strength * std::sqrt(strength);
  const Vector3 euler{a * std::sin(t_ * 47.0f), a * 0.8f * std::sin(t_ * 39.0f + 1.3f),
                      a * 0.6f * std::sin(t_ * 53.0f + 2.1f)};
  transform->SetLocalRotation(strength > 0.0f ? Quaternion::Euler(euler) : Quaternion::identity());
}

void ViewShake::Shake(float amount) {
  if (amount <= 0.0f) return;
  strength = std::min(1.0f, strength + amount);
}

void ViewShake::Blast(Engine& engine, Vector3 at, float amount, float reach) {
  for (ViewShake* v : engine.FindObjectsOfType<ViewShake>()) {
    const float share = Mathf::Clamp01(1.0f - Vector3::Distance(v->transform->Position(), at) / reach);
    // With reach 10, a blast 5 away has share 0.5 and adds a quarter of amount.
    v->Shake(amount * share * share);
  }
}

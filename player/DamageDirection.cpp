/*
 * Turns recent blows into the brightness of the arcs. Hurt stores a world position with age zero,
 * Update ages the blows and drops the faded ones, and Paint asks Strength about each arc, working
 * out the bearing afresh from the player's current facing.
 */
#include "player/DamageDirection.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Image.h"
#include "player/Player.h"

using namespace platform;

float DamageDirection::Strength(std::size_t arc) const {
  float best = 0.0f;
  const Transform& body = *transform;
  for (const Blow& b : blows_) {
    const Vector3 local = body.InverseTransformPoint(b.source);
    // Bearing of the source on the ground plane: 0 ahead, 90 to the right.
    const float bearing = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
    const float centre = 45.0f * static_cast<float>(arc);
    const float off = std::fabs(Mathf::DeltaAngle(bearing, centre));
    // Light falls to zero 45 degrees from the arc's centre, so a fresh blow at bearing 30 gives
    // arc 0 a third and arc 1 two thirds.
    const float along = Mathf::Clamp01(1.0f - off / 45.0f);
    // The strongest blow wins; blows from one side do not add up.
    best = std::max(best, along * Mathf::Clamp01(1.0f - b.age / fadeTime));
  }
  return best;
}

void DamageDirection::Update() {
  const float dt = engine->time.deltaTime;
  for (Blow& b : blows_) b.age += dt;
  blows_.erase(std::remove_if(blows_.begin(), blows_.end(), [&](const Blow& b) { return b.age >= fadeTime; }),
               blows_.end());
  Paint();
}

void DamageDirection::OnDisable() {
  blows_.clear();
  Paint();
}

void DamageDirection::Paint() {
  for (std::size_t i = 0; i < kArcs; ++i) {
    Image* img = arcs[i].get();
    if (!img) continue;
    const float k = Strength(i);
    img->gameObject->SetActive(k > 0.0f);
    img->color.a = 0.85f * k;
  }
}

void DamageDirection::Hurt(Vector3 source) {
  blows_.push_back({source, 0.0f});
  Paint();
}

void DamageDirection::From(const Player* player, Vector3 source) {
  if (!player) return;
  if (auto* d = player->gameObject->GetComponent<DamageDirection>()) d->Hurt(source);
}

/*
 * Drives a post-processing volume's weight from the animator's current state. Start fills in the
 * two references, then each LateUpdate finds the curve for that state, turns the animator's
 * normalized time into seconds and has Sample read the curve there. Without an animator, a volume
 * or a controller, the weight is left alone.
 */
#include "platform/render/VolumeStateWeights.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/render/PostProcessVolume.h"

namespace platform {

void VolumeStateWeights::Start() {
  if (!animator) animator = GetComponent<Animator>();
  if (!volume) volume = GetComponent<PostProcessVolume>();
}

// Relies on keys in time order. With keys (0 s, 0) and (2 s, 1), 0.5 s gives f = 0.25 and weight
// 0.25. When two keys share a time, the earlier gives the weight at exactly that time and the
// later takes over just after it.
float VolumeStateWeights::Sample(const StateWeightCurve& curve, float seconds) {
  const std::vector<WeightKey>& k = curve.keys;
  if (k.empty()) return 0.0f;
  if (seconds <= k.front().time) return k.front().weight;
  for (std::size_t i = 1; i < k.size(); ++i) {
    if (seconds > k[i].time) continue;
    const float span = k[i].time - k[i - 1].time;
    const float f = span > 0.0f ? (seconds - k[i - 1].time) / span : 1.0f;
    return k[i - 1].weight + (k[i].weight - k[i - 1].weight) * f;
  }
  return k.back().weight;
}

void VolumeStateWeights::LateUpdate() {
  Animator* a = animator.get();
  PostProcessVolume* v = volume.get();
  if (!a || !v || !a->controller) return;
  const std::string& state = a->CurrentStateName();
  for (const StateWeightCurve& c : curves) {
    if (c.state != state) continue;
    // Time into the state: a looping clip starts its curve again on every pass.
    const AnimatorController& ctl = *a->controller;
    const int index = ctl.FindState(state);
    const AnimationClip* clip = index >= 0 ? ctl.States()[static_cast<std::size_t>(index)].clip.get() : nullptr;
    const float length = clip ? clip->length : 0.0f;
    float passes = a->NormalizedTime();
    // Keeps the fraction of the current pass: 2.25 passes of a 4 s clip sample the curve at 1 s.
    if (clip && clip->loop) passes -= std::floor(passes);
    v->weight = Sample(c, passes * length);
    return;
  }
}

}  // namespace platform

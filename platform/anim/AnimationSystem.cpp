/*
 * Advances the enabled animated components in list order and hands out one shared sample store per
 * clip. Components join and leave through their own OnEnable and OnDisable, which can happen while
 * Animate walks the list, so Remove and Animate cooperate through iterating_ and holes_.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animated.h"
#include "platform/core/Engine.h"

namespace platform {

void Animated::OnEnable() { engine->Service<AnimationSystem>().Add(this); }

void Animated::OnDisable() { engine->Service<AnimationSystem>().Remove(this); }

void AnimationSystem::Add(Animated* a) {
  if (std::find(live_.begin(), live_.end(), a) == live_.end()) live_.push_back(a);
}

void AnimationSystem::Remove(Animated* a) {
  auto it = std::find(live_.begin(), live_.end(), a);
  if (it == live_.end()) return;
  if (iterating_) {
    // Events may switch animators off while the list is walked: leave a hole, compact afterwards.
    *it = nullptr;
    holes_ = true;
  } else {
    live_.erase(it);
  }
}

std::size_t AnimationSystem::Count() const {
  return static_cast<std::size_t>(std::count_if(live_.begin(), live_.end(), [](Animated* a) { return a; }));
}

std::shared_ptr<anim_detail::ClipSamples> AnimationSystem::SamplesOf(const AnimationClipPtr& clip) {
  // The address alone is not enough: a new clip may reuse that of a freed one, so alive must not
  // have expired either.
  for (const KeptSamples& k : samples_)
    if (k.clip == clip.get() && !k.alive.expired())
      if (auto kept = k.samples.lock()) return kept;
  // Samples are held weakly and live only while a caller keeps them; dead entries are cleared when
  // a new one is made.
  std::erase_if(samples_, [&](const KeptSamples& k) {
    return k.clip == clip.get() || k.alive.expired() || k.samples.expired();
  });
  auto made = std::make_shared<anim_detail::ClipSamples>();
  samples_.push_back({clip.get(), clip, made});
  return made;
}

void AnimationSystem::Animate(float deltaTime) {
  float unscaled = engine_.time.unscaledDeltaTime;
  iterating_ = true;
  // Animators enabled by an event this frame start next frame.
  const std::size_t n = live_.size();
  // Remove only leaves holes during this walk, so n stays within the list.
  for (std::size_t i = 0; i < n; ++i) {
    Animated* a = live_[i];
    if (a) a->Advance(a->useUnscaledTime ? unscaled : deltaTime);
  }
  iterating_ = false;
  if (holes_) {
    live_.erase(std::remove(live_.begin(), live_.end(), nullptr), live_.end());
    holes_ = false;
  }
}

}  // namespace platform

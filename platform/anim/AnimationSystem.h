#pragma once
#include <memory>
#include <vector>

#include "platform/anim/ClipPlayback.h"
#include "platform/core/Subsystem.h"

namespace platform {

class Animated;
class Engine;

/// Holds the live animators and clip players and advances them in the Animate phase of each frame,
/// in the order they were enabled.
class AnimationSystem : public Subsystem {
 public:
  explicit AnimationSystem(Engine& engine) : engine_(engine) {}

  void Animate(float deltaTime) override;

  /// Called by a component when it becomes active and enabled.
  void Add(Animated* a);
  /// Called by a component when it stops being active and enabled.
  void Remove(Animated* a);
  /// Number of live animated components.
  std::size_t Count() const;
  /// The sampled poses of a clip that every animator of this engine playing it shares; kept while an
  /// animator holds them.
  std::shared_ptr<anim_detail::ClipSamples> SamplesOf(const AnimationClipPtr& clip);

 private:
  struct KeptSamples {
    const AnimationClip* clip;
    std::weak_ptr<const AnimationClip> alive;  // a freed clip's address is never taken for a new one
    std::weak_ptr<anim_detail::ClipSamples> samples;
  };

  Engine& engine_;
  std::vector<Animated*> live_;
  bool iterating_ = false;
  bool holes_ = false;
  std::vector<KeptSamples> samples_;
};

}  // namespace platform

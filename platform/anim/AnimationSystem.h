#pragma once
#include <vector>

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

 private:
  Engine& engine_;
  std::vector<Animated*> live_;
  bool iterating_ = false;
  bool holes_ = false;
};

}  // namespace platform

#pragma once

namespace platform {

class Engine;

/// An engine facility (physics, navigation, animation, audio, input, UI...) plugged into the loop.
/// The engine makes one of each type on first request and calls its hooks in Order(), lowest first.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  /// Position among subsystems in every phase.
  virtual int Order() const { return 0; }
  /// Start of a frame, before any step or update (input sampling).
  virtual void BeginFrame(float /*unscaledDeltaTime*/) {}
  /// After the fixed updates of one step (physics step and trigger events).
  virtual void FixedStep(float /*fixedDeltaTime*/) {}
  /// After every component's Update.
  virtual void Update(float /*deltaTime*/) {}
  /// Animation evaluation, after timed routines and delayed removals.
  virtual void Animate(float /*deltaTime*/) {}
  /// After every component's LateUpdate.
  virtual void LateUpdate(float /*deltaTime*/) {}
  /// After drawing, before end-of-frame removals (audio mixing, UI bookkeeping).
  virtual void EndFrame(float /*unscaledDeltaTime*/) {}
  /// After a scene's objects were removed and before the next scene is built.
  virtual void SceneUnloaded() {}
};

}  // namespace platform

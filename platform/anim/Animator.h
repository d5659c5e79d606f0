#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Animated.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ClipPlayback.h"

namespace platform {

/// Plays a state machine (AnimatorController) on its object. Each frame, in the Animate phase:
///  1. the first transition whose conditions hold fires (any-state ones first, then the current
///     state's, in the order added); a trigger it tests is consumed;
///  2. playback moves on by the frame time x speed x the state's speed, firing every event reached
///     (an event at t fires in the frame whose playback goes from before t to t or past it; events
///     at 0 fire on entering the state; loops fire again each pass);
///  3. a transition with an exit time crossed during this advance fires at that exact point and the
///     rest of the frame time plays in the new state;
///  4. the pose is written to the animated transforms.
/// A state being blended out only lends its pose: its events no longer fire, so a transition's blend
/// time never changes which events happen.
/// Events call SendOperation on this object. A disabled animator (or one on an inactive object)
/// keeps its state and parameters but does nothing.
class Animator : public Animated {
 public:
  /// The state machine played (shared asset).
  AnimatorControllerPtr controller;
  /// Playback speed of the whole machine (1 normal).
  float speed = 1.0f;

  Animator() = default;
  explicit Animator(AnimatorControllerPtr c) : controller(std::move(c)) {}
  /// Copies the settings; the copy starts in its default state with default parameters.
  Animator(const Animator& o);

  /// Sets a trigger; it stays set until a transition consumes it or it is reset.
  void SetTrigger(std::string_view parameter);
  /// Clears a trigger.
  void ResetTrigger(std::string_view parameter);
  /// Whether a trigger is set and not yet consumed.
  bool IsTriggerSet(std::string_view parameter);
  /// Sets a bool parameter.
  void SetBool(std::string_view parameter, bool value);
  /// Reads a bool parameter (false when unknown).
  bool GetBool(std::string_view parameter);

  /// Jumps to a state at a normalized time, without blending; returns false for an unknown state.
  bool Play(std::string_view state, float normalizedTime = 0.0f);
  /// Blends into a state from its start over seconds; returns false for an unknown state.
  bool CrossFade(std::string_view state, float seconds);

  /// Name of the state playing (empty without a controller).
  const std::string& CurrentStateName();
  /// Whether that state is the one playing.
  bool IsInState(std::string_view state) { return CurrentStateName() == state; }
  /// Passes of the current state played so far (0 at entry, 1 at the end of a non-looping clip).
  float NormalizedTime();
  /// Whether a blend between two states is under way.
  bool IsInTransition() const { return from_.state >= 0; }

  /// Event operations in the controller's clips that no component on this object offers.
  std::vector<std::string> MissingEventReceivers() const;

  void Advance(float dt) override;

 private:
  struct Playing {
    int state = -1;
    anim_detail::ClipCursor cursor;
  };

  bool Bind();
  int Param(std::string_view parameter, AnimatorParameterType type);
  void SetTriggerValue(int trigger, bool value);
  const AnimationClip* ClipOf(int state) const;
  double Rate(int state) const;
  void Enter(int state, float blend);
  bool Conditions(const AnimatorTransition& t) const;
  void Consume(const AnimatorTransition& t);
  const AnimatorTransition* ReadyTransition();
  void AdvanceCurrent(double dt, std::vector<anim_detail::FiredEvent>& fired);
  void Dispatch(const std::vector<anim_detail::FiredEvent>& fired);
  void WritePose();
  const std::vector<SampledPose>& PosesOf(int state, const AnimationClip& clip, float time);
  void Report(const std::string& what);

  AnimatorControllerPtr bound_;
  std::vector<bool> values_;
  int triggersSet_ = 0;  // triggers among values_ that are set
  Playing current_;
  Playing from_;
  double blendElapsed_ = 0.0;
  double blendDuration_ = 0.0;
  unsigned generation_ = 0;
  anim_detail::PoseTargets targets_;
  // By state, found when first written.
  std::vector<std::shared_ptr<anim_detail::ClipSamples>> samples_;
  std::vector<std::vector<CurveHint>> hints_;  // by state: where this animator's last samples found their keys
  std::vector<std::string> reported_;
  std::vector<anim_detail::FiredEvent> scratch_;
};

}  // namespace platform

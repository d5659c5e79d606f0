#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace platform {

/// Kinds of animator parameters.
enum class AnimatorParameterType { Trigger, Bool };

/// A named parameter that transitions test.
struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  /// Starting value of a bool.
  bool defaultBool = false;
};

/// One state: a clip played at a speed.
struct AnimatorState {
  std::string name;
  AnimationClipPtr clip;
  float speed = 1.0f;
};

/// What a transition waits for. Every given condition must hold; a transition with none and no exit
/// time fires at once.
struct TransitionSpec {
  /// Trigger that fires the transition and is consumed by it (empty: none).
  std::string trigger;
  /// Bool parameters and the values they must have.
  std::vector<std::pair<std::string, bool>> bools;
  /// Normalized time of the source state (1 = end of the first pass) before which it cannot fire.
  std::optional<float> exitTime;
  /// Seconds over which the two states' poses are blended.
  float duration = 0.0f;
  /// For any-state transitions: whether it may restart the state it leads to.
  bool canTransitionToSelf = true;

  /// A transition fired by a trigger.
  static TransitionSpec OnTrigger(std::string name) {
    TransitionSpec s;
    s.trigger = std::move(name);
    return s;
  }
  /// A transition that fires once the source state reaches a normalized time.
  static TransitionSpec AtExit(float normalizedTime = 1.0f) {
    TransitionSpec s;
    s.exitTime = normalizedTime;
    return s;
  }
  /// Adds a bool condition.
  TransitionSpec& IfBool(std::string name, bool value) {
    bools.emplace_back(std::move(name), value);
    return *this;
  }
  /// Adds an exit time.
  TransitionSpec& ExitTime(float normalizedTime) {
    exitTime = normalizedTime;
    return *this;
  }
  /// Sets the blend duration in seconds.
  TransitionSpec& Blend(float seconds) {
    duration = seconds;
    return *this;
  }
  /// Keeps an any-state transition from restarting its own destination.
  TransitionSpec& NotToSelf() {
    canTransitionToSelf = false;
    return *this;
  }
};

/// A transition resolved to state and parameter indexes.
struct AnimatorTransition {
  /// Source state, or -1 for any state.
  int from = -1;
  int to = 0;
  int trigger = -1;
  std::vector<std::pair<int, bool>> bools;
  std::optional<float> exitTime;
  float duration = 0.0f;
  bool canTransitionToSelf = true;
};

/// A state machine asset: states, transitions and parameters. Built once at set-up and shared
/// (immutable) by every animator and template copy that uses it. The first state added is the
/// default one unless SetDefaultState says otherwise.
class AnimatorController {
 public:
  std::string name;

  AnimatorController() = default;
  explicit AnimatorController(std::string controllerName) : name(std::move(controllerName)) {}

  /// Adds a state; returns its index.
  int AddState(std::string stateName, AnimationClipPtr clip, float speed = 1.0f);
  /// Makes a state the one the machine enters first.
  void SetDefaultState(std::string_view stateName);
  /// Adds a transition between two named states; parameters it names are declared on the way.
  void AddTransition(std::string_view from, std::string_view to, TransitionSpec rule);
  /// Adds a transition that may fire from whatever state is playing.
  void AddAnyStateTransition(std::string_view to, TransitionSpec rule);
  /// Declares a trigger (transitions declare theirs; this is for triggers nothing consumes yet).
  void AddTrigger(std::string_view parameter);
  /// Declares a bool parameter with its starting value.
  void AddBool(std::string_view parameter, bool value = false);

  /// Index of a state, or -1.
  int FindState(std::string_view stateName) const;
  /// Index of a parameter, or -1.
  int FindParameter(std::string_view parameter) const;

  const std::vector<AnimatorState>& States() const { return states_; }
  const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
  /// Indexes into Transitions() of those leaving a state (-1: the any-state ones), in the order added.
  const std::vector<int>& TransitionsFrom(int state) const {
    static const std::vector<int> none;
    const std::size_t slot = static_cast<std::size_t>(state + 1);
    return slot < outgoing_.size() ? outgoing_[slot] : none;
  }
  /// Whether every transition that leaves the state (-1: the any-state ones) waits for a trigger:
  /// with no trigger set none of them can fire.
  bool TriggerGated(int state) const {
    const std::size_t slot = static_cast<std::size_t>(state + 1);
    return slot >= ungated_.size() || !ungated_[slot];
  }
  /// Whether some transition from the state has an exit time.
  bool HasExitTimes(int state) const {
    const std::size_t slot = static_cast<std::size_t>(state + 1);
    return slot < exitTimes_.size() && exitTimes_[slot];
  }
  const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
  int DefaultState() const { return defaultState_; }
  /// Set-up mistakes (unknown state names, parameters declared with two types); animators log them.
  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  int Declare(std::string_view parameter, AnimatorParameterType type, bool value);
  void Add(int from, std::string_view to, TransitionSpec rule);

  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::vector<std::vector<int>> outgoing_;  // by source state + 1; the animators read it every frame
  std::vector<bool> ungated_;    // by source state + 1: some transition needs no trigger
  std::vector<bool> exitTimes_;  // by source state + 1: some transition has an exit time
  std::vector<AnimatorParameter> parameters_;
  std::vector<std::string> problems_;
  int defaultState_ = 0;
};

/// Controllers are shared between animators and template copies.
using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace platform

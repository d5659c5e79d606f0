/*
 * Builds a state machine from names and resolves them to indexes as each call is made, so states
 * must be added before the transitions or the default that name them. Mistakes are collected in
 * problems_ instead of stopping the build. Add keeps the lists by source state in step with
 * transitions_, so animators can look up what leaves a state without a search.
 */
#include "platform/anim/AnimatorController.h"

namespace platform {

// A repeated name is recorded but still gets its own state; FindState returns the first, so
// transitions by name never reach the second.
int AnimatorController::AddState(std::string stateName, AnimationClipPtr clip, float speed) {
  if (FindState(stateName) >= 0) problems_.push_back("state '" + stateName + "' added twice");
  states_.push_back({std::move(stateName), std::move(clip), speed});
  return static_cast<int>(states_.size()) - 1;
}

void AnimatorController::SetDefaultState(std::string_view stateName) {
  int i = FindState(stateName);
  if (i < 0) {
    problems_.push_back("default state '" + std::string(stateName) + "' does not exist");
    return;
  }
  defaultState_ = i;
}

// Returns the existing index when the name is known, keeping its first type and starting value
// even on a type clash.
int AnimatorController::Declare(std::string_view parameter, AnimatorParameterType type, bool value) {
  int i = FindParameter(parameter);
  if (i >= 0) {
    if (parameters_[static_cast<std::size_t>(i)].type != type)
      problems_.push_back("parameter '" + std::string(parameter) + "' used as both trigger and bool");
    return i;
  }
  parameters_.push_back({std::string(parameter), type, value});
  return static_cast<int>(parameters_.size()) - 1;
}

void AnimatorController::AddTrigger(std::string_view parameter) {
  Declare(parameter, AnimatorParameterType::Trigger, false);
}

void AnimatorController::AddBool(std::string_view parameter, bool value) {
  int i = Declare(parameter, AnimatorParameterType::Bool, value);
  // A transition may have declared the parameter earlier with false, and Declare leaves that value
  // alone.
  parameters_[static_cast<std::size_t>(i)].defaultBool = value;
}

void AnimatorController::Add(int from, std::string_view to, TransitionSpec rule) {
  int target = FindState(to);
  if (target < 0) {
    problems_.push_back("transition to unknown state '" + std::string(to) + "'");
    return;
  }
  AnimatorTransition t;
  t.from = from;
  t.to = target;
  if (!rule.trigger.empty()) t.trigger = Declare(rule.trigger, AnimatorParameterType::Trigger, false);
  for (const auto& [param, value] : rule.bools)
    t.bools.emplace_back(Declare(param, AnimatorParameterType::Bool, false), value);
  t.exitTime = rule.exitTime;
  t.duration = rule.duration;
  t.canTransitionToSelf = rule.canTransitionToSelf;
  // Any-state transitions, from -1, share the arrays at slot 0; state 2 uses slot 3.
  const auto slot = static_cast<std::size_t>(from + 1);
  if (outgoing_.size() <= slot) {
    outgoing_.resize(slot + 1);
    ungated_.resize(slot + 1);
    exitTimes_.resize(slot + 1);
  }
  outgoing_[slot].push_back(static_cast<int>(transitions_.size()));
  if (t.trigger < 0) ungated_[slot] = true;
  if (t.exitTime) exitTimes_[slot] = true;
  transitions_.push_back(std::move(t));
}

void AnimatorController::AddTransition(std::string_view from, std::string_view to, TransitionSpec rule) {
  int source = FindState(from);
  if (source < 0) {
    problems_.push_back("transition from unknown state '" + std::string(from) + "'");
    return;
  }
  Add(source, to, std::move(rule));
}

void AnimatorController::AddAnyStateTransition(std::string_view to, TransitionSpec rule) {
  if (rule.exitTime) problems_.push_back("any-state transition to '" + std::string(to) + "' cannot have an exit time");
  // Animators test any-state transitions without a look at exit times, so the rule is kept and
  // just the time dropped.
  rule.exitTime.reset();
  Add(-1, to, std::move(rule));
}

int AnimatorController::FindState(std::string_view stateName) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view parameter) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == parameter) return static_cast<int>(i);
  return -1;
}

}  // namespace platform

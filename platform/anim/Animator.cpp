/*
 * Plays an animator controller on one object: it picks transitions, moves clip time forward, sends
 * the clip events reached and writes the blended pose. Advance runs these steps in that order,
 * gathering events in a list so that operations run after the frame's transitions are done. States
 * and parameters are indexes into the bound controller, so the calls that use them go through Bind
 * first, which starts over when the controller changes. current_ is the state playing and from_
 * the one being blended out, -1 when there is none.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {

namespace {
// Stands in for the clip of a state that has none. Its length of 0 makes NormalizedAt return 1, so
// exit times up to 1 count as reached.
const AnimationClip& EmptyClip() {
  static const AnimationClip empty("", 0.0f);
  return empty;
}
const std::string& NoName() {
  static const std::string none;
  return none;
}
// A chain of transitions that all fire at once (empty states) stops here for the frame.
constexpr int kMaxTransitionsPerFrame = 8;
}  // namespace

// bound_ stays null in the copy, so its first Bind sees a new controller and builds fresh
// parameter values and state.
Animator::Animator(const Animator& o) : Animated(o), controller(o.controller), speed(o.speed) {}

// Brings the playing state in line with controller, which outside code may reassign between calls.
// On false bound_ may still be set, for a controller without states, so callers that need only
// names or parameters test it too.
bool Animator::Bind() {
  if (!controller) {
    bound_.reset();
    current_ = {};
    from_ = {};
    return false;
  }
  if (controller != bound_) {
    bound_ = controller;
    values_.clear();
    triggersSet_ = 0;
    for (const auto& p : bound_->Parameters()) values_.push_back(p.type == AnimatorParameterType::Bool && p.defaultBool);
    from_ = {};
    current_ = {};
    if (!bound_->States().empty()) current_.state = bound_->DefaultState();
    // These caches belong to the old controller: samples_ and hints_ are indexed by state, and a
    // kept entry would give the poses of another clip.
    targets_ = {};
    samples_.clear();
    hints_.clear();
    for (const auto& problem : bound_->Problems()) Report("animator controller '" + bound_->name + "': " + problem);
  }
  return current_.state >= 0;
}

void Animator::Report(const std::string& what) {
  if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
  reported_.push_back(what);
  if (engine) engine->log.Error(what);
}

int Animator::Param(std::string_view parameter, AnimatorParameterType type) {
  if (!Bind() && !bound_) return -1;
  int i = bound_->FindParameter(parameter);
  if (i < 0 || bound_->Parameters()[static_cast<std::size_t>(i)].type != type) {
    Report("animator on '" + gameObject->name + "' has no " +
           (type == AnimatorParameterType::Trigger ? "trigger '" : "bool '") + std::string(parameter) + "'");
    return -1;
  }
  return i;
}

void Animator::SetTrigger(std::string_view parameter) {
  int i = Param(parameter, AnimatorParameterType::Trigger);
  if (i >= 0) SetTriggerValue(i, true);
}

void Animator::ResetTrigger(std::string_view parameter) {
  int i = Param(parameter, AnimatorParameterType::Trigger);
  if (i >= 0) SetTriggerValue(i, false);
}

// Keeps triggersSet_ equal to the number of set triggers, which ReadyTransition and AdvanceCurrent
// rely on to skip work. An unchanged value returns early, so setting a trigger twice counts once.
void Animator::SetTriggerValue(int trigger, bool value) {
  auto slot = values_[static_cast<std::size_t>(trigger)];
  if (slot == value) return;
  slot = value;
  triggersSet_ += value ? 1 : -1;
}

bool Animator::IsTriggerSet(std::string_view parameter) {
  int i = Param(parameter, AnimatorParameterType::Trigger);
  return i >= 0 && values_[static_cast<std::size_t>(i)];
}

void Animator::SetBool(std::string_view parameter, bool value) {
  int i = Param(parameter, AnimatorParameterType::Bool);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = value;
}

bool Animator::GetBool(std::string_view parameter) {
  int i = Param(parameter, AnimatorParameterType::Bool);
  return i >= 0 && values_[static_cast<std::size_t>(i)];
}

const AnimationClip* Animator::ClipOf(int state) const {
  const AnimationClip* c = bound_->States()[static_cast<std::size_t>(state)].clip.get();
  return c ? c : &EmptyClip();
}

double Animator::Rate(int state) const {
  return std::max(0.0f, bound_->States()[static_cast<std::size_t>(state)].speed);
}

// With a blend, the outgoing state moves to from_ with its cursor and plays on from where it was;
// a blend already under way loses its older state. Without one, the pose changes at once.
void Animator::Enter(int state, float blend) {
  if (blend > 0.0f && current_.state >= 0) {
    from_ = current_;
    blendElapsed_ = 0.0;
    blendDuration_ = blend;
  } else {
    from_ = {};
  }
  current_ = {};
  current_.state = state;
}

bool Animator::Play(std::string_view state, float normalizedTime) {
  if (!Bind() && !bound_) return false;
  int i = bound_->FindState(state);
  if (i < 0) {
    Report("animator on '" + gameObject->name + "' has no state '" + std::string(state) + "'");
    return false;
  }
  Enter(i, 0.0f);
  // A time of 0.5 in a clip of 2 seconds starts at 1 second; negative times start at 0.
  current_.cursor.elapsed = std::max(0.0f, normalizedTime) * static_cast<double>(ClipOf(i)->length);
  // Tells a Dispatch under way that its remaining events belong to a state already left.
  ++generation_;
  return true;
}

bool Animator::CrossFade(std::string_view state, float seconds) {
  if (!Bind() && !bound_) return false;
  int i = bound_->FindState(state);
  if (i < 0) {
    Report("animator on '" + gameObject->name + "' has no state '" + std::string(state) + "'");
    return false;
  }
  Enter(i, seconds);
  ++generation_;
  return true;
}

const std::string& Animator::CurrentStateName() {
  if (!Bind()) return NoName();
  return bound_->States()[static_cast<std::size_t>(current_.state)].name;
}

float Animator::NormalizedTime() {
  if (!Bind()) return 0.0f;
  return static_cast<float>(anim_detail::NormalizedAt(*ClipOf(current_.state), current_.cursor.elapsed));
}

bool Animator::Conditions(const AnimatorTransition& t) const {
  if (t.trigger >= 0 && !values_[static_cast<std::size_t>(t.trigger)]) return false;
  for (const auto& [param, value] : t.bools)
    if (values_[static_cast<std::size_t>(param)] != value) return false;
  return true;
}

void Animator::Consume(const AnimatorTransition& t) {
  if (t.trigger >= 0) SetTriggerValue(t.trigger, false);
}

const AnimatorTransition* Animator::ReadyTransition() {
  const auto& all = bound_->Transitions();
  // Most frames no trigger waits, and a walking crowd's states leave only on one.
  const bool idle = triggersSet_ == 0;
  if (!idle || !bound_->TriggerGated(-1))
    for (int i : bound_->TransitionsFrom(-1)) {
      const AnimatorTransition& t = all[static_cast<std::size_t>(i)];
      // A bool stays true after the transition fires, so without this skip such a transition would
      // restart its state every frame.
      if (!t.canTransitionToSelf && t.to == current_.state) continue;
      if (Conditions(t)) return &t;
    }
  if (idle && bound_->TriggerGated(current_.state)) return nullptr;
  const std::vector<int>& mine = bound_->TransitionsFrom(current_.state);
  if (mine.empty()) return nullptr;
  double normalized = anim_detail::NormalizedAt(*ClipOf(current_.state), current_.cursor.elapsed);
  for (int i : mine) {
    const AnimatorTransition& t = all[static_cast<std::size_t>(i)];
    // An exit point passed in an earlier frame still lets the transition fire when its trigger or
    // bool comes late.
    if (t.exitTime && normalized < *t.exitTime) continue;
    if (Conditions(t)) return &t;
  }
  return nullptr;
}

// Spends the step on the outgoing and current states. At an exit point the step is cut, the next
// state entered and the rest played there; after the last allowed hop, leftover time is dropped.
void Animator::AdvanceCurrent(double step, std::vector<anim_detail::FiredEvent>& fired) {
  if (from_.state >= 0) {
    // The state being left only lends its pose to the blend: what its clip would still announce
    // belongs to an action the machine has already left (with no blend it would never play at all).
    const std::size_t kept = fired.size();
    anim_detail::AdvanceTo(*ClipOf(from_.state), from_.cursor, from_.cursor.elapsed + step * Rate(from_.state), fired);
    fired.erase(fired.begin() + static_cast<std::ptrdiff_t>(kept), fired.end());
    blendElapsed_ += step;
    if (TimerReached(blendElapsed_, blendDuration_)) from_ = {};
  }
  double remaining = step;
  for (int hops = 0; hops < kMaxTransitionsPerFrame; ++hops) {
    const AnimationClip& clip = *ClipOf(current_.state);
    double rate = Rate(current_.state);
    anim_detail::ClipCursor& cur = current_.cursor;
    double target = cur.elapsed + remaining * rate;
    if (!bound_->HasExitTimes(current_.state) || (triggersSet_ == 0 && bound_->TriggerGated(current_.state))) {
      // No exit point this state has can fire.
      anim_detail::AdvanceTo(clip, cur, target, fired);
      return;
    }
    // Loops are not wrapped here, so an exit time of 1 is crossed once, at the end of the first
    // pass. In a loop of 2 seconds, going from 1.9 to 2.1 gives 0.95 and 1.05.
    double before = anim_detail::NormalizedAt(clip, cur.elapsed);
    double after = anim_detail::NormalizedAt(clip, target);
    // The earliest exit point crossed by this advance whose other conditions hold.
    const AnimatorTransition* exit = nullptr;
    for (int i : bound_->TransitionsFrom(current_.state)) {
      const AnimatorTransition& t = bound_->Transitions()[static_cast<std::size_t>(i)];
      if (!t.exitTime) continue;
      double e = *t.exitTime;
      // The start is excluded so that a point reached exactly in one frame is not crossed again in
      // the next; a fresh cursor includes it, for an exit time at the very start.
      bool crossed = (before < e || (cur.fresh && before <= e)) && e <= after;
      if (crossed && Conditions(t) && (!exit || e < *exit->exitTime)) exit = &t;
    }
    if (!exit) {
      anim_detail::AdvanceTo(clip, cur, target, fired);
      return;
    }
    double cut = std::max(cur.elapsed, static_cast<double>(*exit->exitTime) * clip.length);
    double start = cur.elapsed;
    anim_detail::AdvanceTo(clip, cur, cut, fired);
    // Dividing by the rate turns clip time back into step time: at rate 2, a step of 0.2 from 1.8
    // with the exit at 2.0 uses 0.1 and leaves 0.1.
    remaining = rate > 0.0 ? std::max(0.0, remaining - (cut - start) / rate) : 0.0;
    Consume(*exit);
    Enter(exit->to, exit->duration);
  }
}

// Transitions taken by the machine itself leave generation_ alone, so events from both sides of an
// exit point are delivered; Play and CrossFade raise it.
void Animator::Dispatch(const std::vector<anim_detail::FiredEvent>& fired) {
  unsigned generation = generation_;
  for (const auto& f : fired) {
    // An event may switch the animator off or jump to another state: the rest no longer applies.
    if (!IsActiveAndEnabled() || generation_ != generation) return;
    if (SendOperation(*gameObject, f.event->operation) == 0)
      Report("animation event '" + f.event->operation + "' of clip '" + f.clip->name + "' has no receiver on '" +
             gameObject->name + "'");
  }
}

// Fetches the clip's shared samples when the state is first written; the hints stay per animator,
// as each is at its own time.
const std::vector<SampledPose>& Animator::PosesOf(int state, const AnimationClip& clip, float time) {
  const auto i = static_cast<std::size_t>(state);
  if (samples_.size() <= i) {
    samples_.resize(bound_->States().size());
    hints_.resize(bound_->States().size());
  }
  if (!samples_[i]) samples_[i] = engine->Service<AnimationSystem>().SamplesOf(bound_->States()[i].clip);
  return samples_[i]->At(clip, time, hints_[i]);
}

void Animator::WritePose() {
  const AnimationClipPtr& clip = bound_->States()[static_cast<std::size_t>(current_.state)].clip;
  const AnimationClipPtr none;
  const AnimationClipPtr& fromClip =
      from_.state >= 0 ? bound_->States()[static_cast<std::size_t>(from_.state)].clip : none;
  if (!clip && !fromClip) return;
  float time = clip ? static_cast<float>(anim_detail::ClipTimeAt(*clip, current_.cursor.elapsed)) : 0.0f;
  float fromTime = fromClip ? static_cast<float>(anim_detail::ClipTimeAt(*fromClip, from_.cursor.elapsed)) : 0.0f;
  // 0 is all outgoing and 1 all incoming: 0.1 seconds into a blend of 0.4 give 0.25.
  float weight = blendDuration_ > 0.0 ? static_cast<float>(blendElapsed_ / blendDuration_) : 1.0f;
  const std::vector<SampledPose>* fromPoses = fromClip ? &PosesOf(from_.state, *fromClip, fromTime) : nullptr;
  if (clip) {
    const std::vector<SampledPose>& poses = PosesOf(current_.state, *clip, time);
    anim_detail::PoseTargets::ClipEntries& entries = targets_.Of(clip);
    for (std::size_t i = 0; i < poses.size(); ++i) {
      Transform* t = anim_detail::PoseTargets::Target(*gameObject, entries, i, engine->log);
      if (!t) continue;
      if (!fromPoses) {
        anim_detail::ApplyPose(*t, poses[i]);
        continue;
      }
      // A path the outgoing clip does not animate takes the incoming pose at full weight from the
      // first frame.
      SampledPose pose = poses[i];
      for (std::size_t j = 0; j < fromClip->curves.size(); ++j)
        if (fromClip->curves[j].path == clip->curves[i].path)
          pose = anim_detail::BlendPoses((*fromPoses)[j], pose, weight);
      anim_detail::ApplyPose(*t, pose);
    }
  }
  if (!fromClip) return;
  // Parts only the outgoing state animates hold its pose until the blend ends.
  anim_detail::PoseTargets::ClipEntries& fromEntries = targets_.Of(fromClip);
  for (std::size_t j = 0; j < fromClip->curves.size(); ++j) {
    bool shared = clip && std::any_of(clip->curves.begin(), clip->curves.end(),
                                      [&](const TransformCurve& c) { return c.path == fromClip->curves[j].path; });
    if (shared) continue;
    if (Transform* t = anim_detail::PoseTargets::Target(*gameObject, fromEntries, j, engine->log))
      anim_detail::ApplyPose(*t, (*fromPoses)[j]);
  }
}

void Animator::Advance(float dt) {
  if (!Bind()) return;
  AnimatorControllerPtr keep = bound_;  // events may swap the controller while theirs are walked
  scratch_.clear();
  double step = std::max(0.0f, dt * speed);
  for (int hops = 0; hops < kMaxTransitionsPerFrame; ++hops) {
    const AnimatorTransition* t = ReadyTransition();
    if (!t) break;
    int to = t->to;
    float blend = t->duration;
    Consume(*t);
    Enter(to, blend);
    // Only a condition-free chain (empty states) may take several hops in one frame.
    if (!ClipOf(to)->events.empty() || ClipOf(to)->length > 0.0f) break;
  }
  AdvanceCurrent(step, scratch_);
  // The events are walked in a local list, since an operation that calls Advance on this animator
  // would clear scratch_; swapping back keeps the allocated memory.
  std::vector<anim_detail::FiredEvent> fired;
  fired.swap(scratch_);
  Dispatch(fired);
  fired.swap(scratch_);
  // An event may have disabled the animator or caused another controller to be bound, whose first
  // pose then waits for the next Advance.
  if (IsActiveAndEnabled() && bound_ == keep && current_.state >= 0) WritePose();
}

// Reads controller rather than bound_, so it works before the first Bind. An operation missing for
// several clips is listed once.
std::vector<std::string> Animator::MissingEventReceivers() const {
  std::vector<std::string> missing;
  if (!controller) return missing;
  for (const auto& s : controller->States())
    if (s.clip) anim_detail::AddMissingReceivers(*gameObject, *s.clip, missing);
  return missing;
}

}  // namespace platform

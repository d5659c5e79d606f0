/*
 * Plays one clip at a time, each through an AnimationState that SyncStates makes from the clip
 * list when needed. Play only changes which state is marked as playing; Advance does the work,
 * first collecting the events reached, then writing poses, then sending the events. States keep
 * their time and speed between calls, and nothing here removes one, so a clip taken off the list
 * still has its state.
 */
#include "platform/anim/Animation.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {

// The states are not copied, so a copy starts with nothing playing.
Animation::Animation(const Animation& o)
    : Animated(o), clip(o.clip), clips(o.clips), playAutomatically(o.playAutomatically) {}

// Matches by clip, not by name: two clips that share a name get a state each, and Find returns the
// first.
void Animation::SyncStates() {
  auto known = [&](const AnimationClipPtr& c) {
    return std::any_of(states_.begin(), states_.end(), [&](const AnimationState& s) { return s.clip == c; });
  };
  for (const auto& c : clips)
    if (c && !known(c)) {
      states_.emplace_back();
      states_.back().name = c->name;
      states_.back().clip = c;
    }
  if (clip && !known(clip)) {
    states_.emplace_back();
    states_.back().name = clip->name;
    states_.back().clip = clip;
  }
}

// Does not sync first, unlike State, so a clip just added to the list may not be found yet.
AnimationState* Animation::Find(std::string_view clipName) const {
  for (auto& s : states_)
    if (s.name == clipName) return &s;
  return nullptr;
}

AnimationState* Animation::State(std::string_view clipName) {
  SyncStates();
  return Find(clipName);
}

AnimationState* Animation::StateAt(std::size_t i) {
  SyncStates();
  return i < states_.size() ? &states_[i] : nullptr;
}

std::size_t Animation::ClipCount() {
  SyncStates();
  return states_.size();
}

bool Animation::Play() {
  if (!clip) {
    if (engine) engine->log.Error("clip player on '" + gameObject->name + "' has no default clip");
    return false;
  }
  return Play(clip->name);
}

bool Animation::Play(std::string_view clipName) {
  SyncStates();
  AnimationState* target = Find(clipName);
  if (!target) {
    if (engine)
      engine->log.Error("clip player on '" + gameObject->name + "' has no clip '" + std::string(clipName) + "'");
    // An unknown name is refused before anything is stopped, so the current clip plays on.
    return false;
  }
  for (auto& s : states_)
    if (&s != target && s.playing_) {
      s.playing_ = false;
      s.time = 0.0f;
    }
  // A clip that is already playing keeps its time and is not marked fresh again, so calling Play
  // every frame does not restart it.
  if (!target->playing_) {
    target->playing_ = true;
    target->fresh_ = true;
  }
  return true;
}

void Animation::Stop() {
  for (auto& s : states_) {
    s.playing_ = false;
    s.time = 0.0f;
  }
}

void Animation::Stop(std::string_view clipName) {
  if (AnimationState* s = State(clipName)) {
    s->playing_ = false;
    s->time = 0.0f;
  }
}

bool Animation::IsPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.playing_; });
}

bool Animation::IsPlaying(std::string_view clipName) const {
  const AnimationState* s = Find(clipName);
  return s && s->playing_;
}

std::vector<std::string> Animation::MissingEventReceivers() const {
  std::vector<std::string> missing;
  for (const auto& c : clips)
    if (c) anim_detail::AddMissingReceivers(*gameObject, *c, missing);
  if (clip) anim_detail::AddMissingReceivers(*gameObject, *clip, missing);
  return missing;
}

void Animation::OnEnable() {
  Animated::OnEnable();
  if (playAutomatically && clip && !IsPlaying(clip->name)) Play();
}

void Animation::Advance(float dt) {
  std::vector<anim_detail::FiredEvent> fired;
  std::vector<AnimationState*> playing;
  for (auto& s : states_) {
    if (!s.playing_ || !s.clip) continue;
    anim_detail::ClipCursor cursor{std::max(0.0f, s.time), s.fresh_};
    // With a time of 1.0, a dt of 0.1 and a speed of 2, the target is 1.2. A negative speed counts
    // as 0, so the clip holds still instead of running backwards.
    double rate = std::max(0.0f, s.speed);
    anim_detail::AdvanceTo(*s.clip, cursor, cursor.elapsed + dt * rate, fired);
    s.time = static_cast<float>(cursor.elapsed);
    s.fresh_ = cursor.fresh;
    playing.push_back(&s);
  }
  // Poses first: an event may stop the clip or switch the player off.
  for (AnimationState* s : playing) {
    float t = static_cast<float>(anim_detail::ClipTimeAt(*s->clip, s->time));
    for (std::size_t i = 0; i < s->clip->curves.size(); ++i)
      if (Transform* tr = targets_.Resolve(*gameObject, s->clip, i, engine->log))
        anim_detail::ApplyPose(*tr, s->clip->Sample(i, t));
    // Tested after the pose is written, so a finished clip leaves its last pose in place while its
    // state is rewound for the next Play.
    if (anim_detail::Finished(*s->clip, {s->time, false})) {
      s->playing_ = false;
      s->time = 0.0f;
    }
  }
  std::vector<AnimationClipPtr> keep;
  for (AnimationState* s : playing) keep.push_back(s->clip);  // events may drop clips from the player
  for (const auto& f : fired) {
    // Checked before each event, because the one before may have switched the player off; the
    // remaining events are then dropped.
    if (!IsActiveAndEnabled()) return;
    if (SendOperation(*gameObject, f.event->operation) == 0) {
      std::string what = "animation event '" + f.event->operation + "' of clip '" + f.clip->name +
                         "' has no receiver on '" + gameObject->name + "'";
      // Each distinct message is logged once per player; a repeating clip would otherwise log it
      // on every pass.
      if (std::find(reported_.begin(), reported_.end(), what) == reported_.end()) {
        reported_.push_back(what);
        engine->log.Error(what);
      }
    }
  }
}

}  // namespace platform

#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Animated.h"
#include "platform/anim/ClipPlayback.h"

namespace platform {

class Animation;

/// Playback state of one clip in a clip player. The game may write time and speed (a speed of 0
/// freezes the clip where it is).
class AnimationState {
 public:
  std::string name;
  AnimationClipPtr clip;
  /// Seconds played, counting every pass of a loop.
  float time = 0.0f;
  /// Playback speed (1 normal, 0 frozen).
  float speed = 1.0f;

  /// Whether the clip is playing.
  bool IsPlaying() const { return playing_; }
  /// Seconds of one pass.
  float Length() const { return clip ? clip->length : 0.0f; }
  /// Passes played (time / length).
  float NormalizedTime() const { return Length() > 0.0f ? time / Length() : 0.0f; }

 private:
  friend class Animation;
  bool playing_ = false;
  bool fresh_ = true;
};

/// The legacy clip player: clips by name, one plays at a time. A clip that does not loop stops at
/// its end (the last pose stays) and rewinds. Events of the clip call SendOperation on this object.
class Animation : public Animated {
 public:
  /// The clip Play() starts and playAutomatically plays.
  AnimationClipPtr clip;
  /// Every clip the player knows, by clip name (the default clip is added when missing).
  std::vector<AnimationClipPtr> clips;
  /// Plays the default clip whenever the component becomes active and enabled.
  bool playAutomatically = false;

  Animation() = default;
  /// Copies the settings; the copy's clips start stopped at time 0.
  Animation(const Animation& o);

  /// Plays the default clip.
  bool Play();
  /// Plays the clip of that name, stopping the others. A clip already playing goes on from where it
  /// is; a stopped one starts from its state's time. Returns false (error logged) for an unknown name.
  bool Play(std::string_view clipName);
  /// Stops every clip and rewinds them.
  void Stop();
  /// Stops one clip and rewinds it.
  void Stop(std::string_view clipName);
  /// Whether any clip is playing.
  bool IsPlaying() const;
  /// Whether the clip of that name is playing.
  bool IsPlaying(std::string_view clipName) const;
  /// The state of a clip by name, or null. States keep their address for the component's lifetime.
  AnimationState* State(std::string_view clipName);
  /// The state of the i-th clip (in the order of `clips`), or null.
  AnimationState* StateAt(std::size_t i);
  /// Number of clips.
  std::size_t ClipCount();
  /// Event operations in the clips that no component on this object offers.
  std::vector<std::string> MissingEventReceivers() const;

  void OnEnable() override;
  void Advance(float dt) override;

 private:
  void SyncStates();
  AnimationState* Find(std::string_view clipName) const;

  // A deque so the states the game holds pointers to never move.
  mutable std::deque<AnimationState> states_;
  anim_detail::PoseTargets targets_;
  std::vector<std::string> reported_;
};

}  // namespace platform

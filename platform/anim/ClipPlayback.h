#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {

class GameObject;
class Log;
class Transform;

namespace anim_detail {

/// Where playback of one clip stands: seconds since it started, counting every pass of a loop.
struct ClipCursor {
  double elapsed = 0.0;
  /// Nothing has been reached yet, so events at the cursor's own time are still due.
  bool fresh = true;
};

/// An event reached during an advance, with the clip it belongs to.
struct FiredEvent {
  const AnimationClip* clip;
  const AnimationEvent* event;
};

/// std::fmod(elapsed, len) for a positive length, bit for bit, in fewer steps.
double WrappedTime(double elapsed, double len);
/// Clip time of an unwrapped position: wrapped for loops, held at the end otherwise.
double ClipTimeAt(const AnimationClip& clip, double elapsed);
/// Passes played so far (1 at the end of a non-looping clip).
double NormalizedAt(const AnimationClip& clip, double elapsed);
/// Moves the cursor to `to` (unwrapped seconds, not before the cursor) and appends every event
/// reached on the way: those with prev < t <= to, and t == prev too while the cursor is fresh.
/// A non-looping clip stops at its end.
void AdvanceTo(const AnimationClip& clip, ClipCursor& cursor, double to, std::vector<FiredEvent>& fired);
/// Whether a non-looping clip has reached its end.
bool Finished(const AnimationClip& clip, const ClipCursor& cursor);

/// Finds and caches, per clip and curve, the transforms a clip's curve paths name below an
/// animated object.
class PoseTargets {
 public:
  /// The transform that curve i of the clip animates ("" is root itself), or null (logged once).
  Transform* Resolve(GameObject& root, const AnimationClipPtr& clip, std::size_t curve, Log& log);

  struct Entry {
    Ref<GameObject> target;
    bool reported = false;
  };
  struct ClipEntries {
    AnimationClipPtr clip;  // held so a freed clip's address is never mistaken for a new one
    std::vector<Entry> entries;
  };
  /// The entries of a clip, one per curve (found once for all of its curves).
  ClipEntries& Of(const AnimationClipPtr& clip);
  /// The transform of one entry, or null (logged once).
  static Transform* Target(GameObject& root, ClipEntries& clip, std::size_t curve, Log& log) {
    if (GameObject* go = clip.entries[curve].target.get()) return &go->transform;
    return Find(root, clip, curve, log);
  }

 private:
  // Looks the entry's transform up by its path (again once its object is gone).
  static Transform* Find(GameObject& root, ClipEntries& clip, std::size_t curve, Log& log);

  std::vector<ClipEntries> clips_;
  std::size_t last_ = 0;
};

/// The poses of every curve of one clip at one clip time, shared by an engine's animators that play
/// the clip: those at the same time that frame (copies that started together) sample it once.
class ClipSamples {
 public:
  /// The poses of the clip's curves at a clip time, sampled again only for another time. The key
  /// search starts from the caller's own hints (one per curve): each animator's time moves on from
  /// its last, while the one before it in the frame was at another.
  const std::vector<SampledPose>& At(const AnimationClip& clip, float time, std::vector<CurveHint>& hints);

 private:
  std::vector<SampledPose> poses_;
  std::uint32_t timeBits_ = 0;
  bool valid_ = false;
};

/// Appends the event operations of a clip that no component on the object offers (once each).
void AddMissingReceivers(const GameObject& object, const AnimationClip& clip, std::vector<std::string>& missing);

/// Writes the animated parts of a pose to a transform.
inline void ApplyPose(Transform& t, const SampledPose& pose) {
  if (pose.position && pose.rotation) t.SetLocalPositionAndRotation(*pose.position, *pose.rotation);
  else if (pose.position) t.SetLocalPosition(*pose.position);
  else if (pose.rotation) t.SetLocalRotation(*pose.rotation);
  if (pose.scale) t.SetLocalScale(*pose.scale);
}
/// Blends two poses part by part (weight of b in [0, 1]); a part only one pose has is taken as is.
SampledPose BlendPoses(const SampledPose& a, const SampledPose& b, float weightB);

}  // namespace anim_detail
}  // namespace platform

#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

/// A moment of a clip that calls the operation of that name on the animated object's components.
struct AnimationEvent {
  float time = 0.0f;
  std::string operation;
};

/// One keyframe of a vector curve.
struct Vector3Key {
  float time = 0.0f;
  Vector3 value;
};

/// One keyframe of a rotation curve.
struct QuaternionKey {
  float time = 0.0f;
  Quaternion value;
};

/// Keyframed local pose of one object below the animated one ("" is the animated object itself,
/// "Arm/Hand" a path of child names). Empty curves leave that property alone.
struct TransformCurve {
  std::string path;
  std::vector<Vector3Key> position;
  std::vector<QuaternionKey> rotation;
  std::vector<Vector3Key> scale;
};

/// The local pose a curve gives at one time; unset parts are not animated.
struct SampledPose {
  std::optional<Vector3> position;
  std::optional<Quaternion> rotation;
  std::optional<Vector3> scale;
};

/// Where the last sample of one curve found its keys: a hint that lets the next sample at a nearby
/// time skip the search (the keys picked are the same either way).
struct CurveHint {
  std::uint32_t position = 0;
  std::uint32_t rotation = 0;
  std::uint32_t scale = 0;
};

/// An animation clip: length, loop flag, events and transform curves. Shared and immutable once
/// built, so template copies and every animator that plays it hold the same one.
class AnimationClip {
 public:
  std::string name;
  /// Seconds of one pass.
  float length = 1.0f;
  /// Whether playback wraps around at the end (otherwise it holds the last pose).
  bool loop = false;
  /// Events, kept sorted by time by AddEvent.
  std::vector<AnimationEvent> events;
  /// Curves, one per animated path.
  std::vector<TransformCurve> curves;

  AnimationClip() = default;
  AnimationClip(std::string clipName, float seconds, bool looping = false)
      : name(std::move(clipName)), length(seconds), loop(looping) {}

  /// Adds an event keeping the list in time order (events at the same time keep insertion order).
  AnimationClip& AddEvent(float time, std::string operation);
  /// The curve of a path, created when missing.
  TransformCurve& Curve(std::string_view path);
  /// Adds a local-position key to a path's curve (keys must be added in time order).
  AnimationClip& PositionKey(std::string_view path, float time, Vector3 value);
  /// Adds a local-rotation key to a path's curve (keys must be added in time order).
  AnimationClip& RotationKey(std::string_view path, float time, Quaternion value);
  /// Adds a local-scale key to a path's curve (keys must be added in time order).
  AnimationClip& ScaleKey(std::string_view path, float time, Vector3 value);

  /// The pose of curve i at a clip time: linear between position / scale keys, spherical between
  /// rotation keys, held before the first and after the last key.
  SampledPose Sample(std::size_t curve, float time) const;
  /// The same pose, looking for the keys from where the hint points first and leaving it there.
  SampledPose Sample(std::size_t curve, float time, CurveHint& hint) const;
  /// The same pose written over out (every frame's samples of a clip reuse their poses).
  void SampleInto(std::size_t curve, float time, CurveHint& hint, SampledPose& out) const;
};

/// Clips are shared between animators and template copies.
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace platform

#include "platform/anim/AnimationClip.h"

#include <cmath>

#include <algorithm>

namespace platform {

namespace {

// Rotation keys this close (|dot| above it, about 20 degrees apart) interpolate linearly.
constexpr float kNearKeys = 0.985f;

// Index of the last key at or before t (keys sorted by time, t inside the keys' span), looked for
// at the hint and the key after it first: sampling every frame mostly stays between the same keys.
template <class Key>
std::size_t KeyBefore(const std::vector<Key>& keys, float t, std::uint32_t& hint) {
  const std::size_t n = keys.size();
  for (std::size_t i = hint; i < n - 1 && i <= std::size_t{hint} + 1; ++i)
    if (keys[i].time <= t && t < keys[i + 1].time) {
      hint = static_cast<std::uint32_t>(i);
      return i;
    }
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  const std::size_t i = it == keys.begin() ? 0 : static_cast<std::size_t>(it - keys.begin()) - 1;
  hint = static_cast<std::uint32_t>(i);
  return i;
}

template <class Key, class Blend>
auto SampleKeys(const std::vector<Key>& keys, float t, std::uint32_t& hint, Blend blend) {
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  std::size_t i = KeyBefore(keys, t, hint);
  const Key& a = keys[i];
  const Key& b = keys[i + 1];
  float span = b.time - a.time;
  float u = span > 0.0f ? (t - a.time) / span : 1.0f;
  return blend(a.value, b.value, u);
}

}  // namespace

AnimationClip& AnimationClip::AddEvent(float time, std::string operation) {
  auto it = std::upper_bound(events.begin(), events.end(), time,
                             [](float v, const AnimationEvent& e) { return v < e.time; });
  events.insert(it, AnimationEvent{time, std::move(operation)});
  return *this;
}

TransformCurve& AnimationClip::Curve(std::string_view path) {
  for (auto& c : curves)
    if (c.path == path) return c;
  curves.push_back(TransformCurve{std::string(path), {}, {}, {}});
  return curves.back();
}

AnimationClip& AnimationClip::PositionKey(std::string_view path, float time, Vector3 value) {
  Curve(path).position.push_back({time, value});
  return *this;
}

AnimationClip& AnimationClip::RotationKey(std::string_view path, float time, Quaternion value) {
  std::vector<QuaternionKey>& keys = Curve(path).rotation;
  // Keys far apart get in-between keys on the spherical path, so that sampling every frame can
  // interpolate linearly (see Sample) and still follow that path to a twentieth of a degree.
  if (!keys.empty() && time > keys.back().time) {
    const QuaternionKey from = keys.back();
    const float cosine = std::fabs(Quaternion::Dot(from.value, value));
    if (cosine <= kNearKeys) {
      const float halfAngle = std::acos(std::min(cosine, 1.0f));
      const int pieces = static_cast<int>(std::ceil(halfAngle / std::acos(kNearKeys) * 1.05f));
      for (int i = 1; i < pieces; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(pieces);
        keys.push_back({from.time + (time - from.time) * u, Quaternion::Slerp(from.value, value, u)});
      }
    }
  }
  keys.push_back({time, value});
  return *this;
}

AnimationClip& AnimationClip::ScaleKey(std::string_view path, float time, Vector3 value) {
  Curve(path).scale.push_back({time, value});
  return *this;
}

SampledPose AnimationClip::Sample(std::size_t curve, float time) const {
  CurveHint hint;
  return Sample(curve, time, hint);
}

SampledPose AnimationClip::Sample(std::size_t curve, float time, CurveHint& hint) const {
  SampledPose pose;
  SampleInto(curve, time, hint, pose);
  return pose;
}

void AnimationClip::SampleInto(std::size_t curve, float time, CurveHint& hint, SampledPose& pose) const {
  const TransformCurve& c = curves[curve];
  auto lerp = [](Vector3 a, Vector3 b, float u) { return Vector3::LerpUnclamped(a, b, u); };
  if (!c.position.empty()) pose.position = SampleKeys(c.position, time, hint.position, lerp);
  else pose.position.reset();
  if (!c.rotation.empty())
    pose.rotation = SampleKeys(c.rotation, time, hint.rotation, [](Quaternion a, Quaternion b, float u) {
      // Keys within about 20 degrees: normalised linear interpolation is within a twentieth of a
      // degree of the spherical one and needs no trigonometry (every limb, every frame).
      if (std::fabs(Quaternion::Dot(a, b)) > kNearKeys) return Quaternion::Lerp(a, b, u);
      return Quaternion::Slerp(a, b, u);
    });
  else pose.rotation.reset();
  if (!c.scale.empty()) pose.scale = SampleKeys(c.scale, time, hint.scale, lerp);
  else pose.scale.reset();
}

}  // namespace platform

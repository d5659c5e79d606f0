#include "platform/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace platform;

namespace {

TEST(AnimationClipSampling, RotationsFollowTheSphericalPathBetweenKeysNearAndFar) {
  // Key pairs from a few degrees to nearly a half turn apart, one of them written with the
  // opposite sign (the same rotation).
  const struct {
    Vector3 from, to;
    bool negate;
  } cases[] = {
      {{0, 0, 0}, {0, 12, 0}, false},
      {{10, 0, 0}, {-60, 20, 0}, false},
      {{0, 0, 0}, {0, 170, 0}, true},
      {{45, 30, 0}, {-80, -120, 40}, false},
  };
  for (const auto& c : cases) {
    AnimationClip clip("swing", 1.0f);
    const Quaternion a = Quaternion::Euler(c.from);
    Quaternion b = Quaternion::Euler(c.to);
    if (c.negate) b = {-b.x, -b.y, -b.z, -b.w};
    clip.RotationKey("Arm", 0.2f, a).RotationKey("Arm", 0.8f, b);
    for (int i = 0; i <= 100; ++i) {
      const float t = static_cast<float>(i) / 100.0f;
      const Quaternion want = Quaternion::Slerp(a, b, (t - 0.2f) / 0.6f);
      const Quaternion got = *clip.Sample(0, t).rotation;
      EXPECT_LT(Quaternion::Angle(want, got), 0.06f) << c.to.y << " at " << t;
    }
    // The keys themselves are met exactly.
    EXPECT_LT(Quaternion::Angle(*clip.Sample(0, 0.8f).rotation, b), 1e-3f);
  }
}

TEST(AnimationClipSampling, AHintedSampleIsTheSearchedOneWhereverTheTimeGoes) {
  // Uneven keys, two at one time (a jump), and a big turn that gets in-between keys.
  AnimationClip clip("uneven", 2.0f, true);
  clip.PositionKey("Arm", 0.0f, {0, 0, 0}).PositionKey("Arm", 0.1f, {1, 0, 0}).PositionKey("Arm", 0.7f, {1, 2, 0});
  clip.PositionKey("Arm", 0.7f, {5, 2, 0}).PositionKey("Arm", 0.75f, {5, 3, 0}).PositionKey("Arm", 2.0f, {0, 0, 0});
  clip.RotationKey("Arm", 0.0f, Quaternion::identity()).RotationKey("Arm", 1.5f, Quaternion::Euler(0, 170, 0));
  clip.ScaleKey("Arm", 0.5f, {1, 1, 1}).ScaleKey("Arm", 1.0f, {2, 2, 2});
  // Small steps forward, a wrap, steps back, big jumps both ways, the keys' own times, outside.
  std::vector<float> times;
  for (int i = 0; i <= 90; ++i) times.push_back(static_cast<float>(i) * 0.025f);
  for (float t : {0.05f, 1.9f, 1.2f, 0.7f, 0.7f, 0.1f, 0.72f, 0.0f, -1.0f, 3.0f, 0.75f, 0.74f, 1.5f, 0.3f})
    times.push_back(t);
  CurveHint hint;
  for (float t : times) {
    const SampledPose want = clip.Sample(0, t);
    const SampledPose got = clip.Sample(0, t, hint);
    EXPECT_EQ(*got.position, *want.position) << t;
    EXPECT_EQ(got.rotation->x, want.rotation->x) << t;
    EXPECT_EQ(got.rotation->y, want.rotation->y) << t;
    EXPECT_EQ(got.rotation->w, want.rotation->w) << t;
    EXPECT_EQ(*got.scale, *want.scale) << t;
  }
}

}  // namespace

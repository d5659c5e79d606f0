#include "platform/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace

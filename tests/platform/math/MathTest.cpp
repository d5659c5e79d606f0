/*
 * Pins down the conventions of the maths types: axis order and signs of Euler angles, the
 * tolerance of quaternion comparison, clamping of interpolation, and rounding of ties. The tests
 * call the functions directly with hand-computed values and share no state. Quaternion equality is
 * tolerant, so where an exact result matters single components are compared instead. Vectors go
 * through ExpectVec, which checks each component against an absolute tolerance.
 */
#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

using namespace platform;

namespace {
// The label is printed on failure, since the reported line lies in this helper and not at the
// call.
void ExpectVec(Vector3 a, Vector3 b, float tol, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}
std::string Str(Vector3 v) {
  return "(" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + ")";
}
}  // namespace

TEST(Euler, AxisOrderIsZThenXThenY) {
  // Yaw 90 turns forward to the right; pitch 90 turns forward down; roll 90 turns right to up.
  ExpectVec(Quaternion::Euler(0, 90, 0) * Vector3::forward(), {1, 0, 0}, 1e-6f, "yaw");
  // These signs fix the handedness: positive pitch looks down, not up.
  ExpectVec(Quaternion::Euler(90, 0, 0) * Vector3::forward(), {0, -1, 0}, 1e-6f, "pitch");
  ExpectVec(Quaternion::Euler(0, 0, 90) * Vector3::right(), {0, 1, 0}, 1e-6f, "roll");
  // Composite: z first, then x, then y.
  Quaternion composed = Quaternion::Euler(0, 30, 0) * Quaternion::Euler(20, 0, 0) * Quaternion::Euler(0, 0, 10);
  // A quaternion product applies its rightmost factor first, so the product above turns by roll,
  // then pitch, then yaw. The tolerant == absorbs the rounding of the three multiplications.
  EXPECT_TRUE(Quaternion::Euler(20, 30, 10) == composed);
}

TEST(Euler, RoundTripsReadBackInZeroTo360) {
  struct Case {
    Vector3 in, out;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},         {{10, 20, 30}, {10, 20, 30}},     {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},     {{45, 180, 0}, {45, 180, 0}},     {{0, 0, -45}, {0, 0, 315}},
      {{80, 370, 5}, {80, 10, 5}},    {{359.5f, 0, 0}, {359.5f, 0, 0}}, {{30, 400, -30}, {30, 40, 330}},
      // Beyond 90 degrees of pitch the same rotation reads back the other way round.
      {{100, 0, 0}, {80, 180, 180}},
  };
  for (const Case& c : cases) {
    Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    ExpectVec(e, c.out, 2e-3f, Str(c.in));
    // The range is half open: a full turn has to read back as 0, not as 360.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
    // Different angle triples can describe one rotation, so the rotation itself is compared too.
    // Pitch 100 reads back as 180 - 100 = 80 with yaw and roll both turned by 180.
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(e), Quaternion::Euler(c.in)), 0.01f) << Str(c.in);
  }
  // Straight up or down: roll folds into yaw, the rotation is kept.
  Quaternion lock = Quaternion::Euler(90, 30, 20);
  Vector3 e = lock.eulerAngles();
  // At pitch 90 the roll axis lies along the yaw axis, pointing the other way, so only 30 - 20 =
  // 10 degrees of turn remain. Yaw and roll are therefore not checked separately, just the pitch
  // and the whole rotation.
  EXPECT_NEAR(e.x, 90.0f, 1e-2f);
  EXPECT_LT(Quaternion::Angle(Quaternion::Euler(e), lock), 0.01f);
}

TEST(Rotations, AngleAndRotateTowardsUseTheDotRule) {
  Quaternion a = Quaternion::identity();
  Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
  // q and -q are the same rotation.
  EXPECT_NEAR(Quaternion::Angle(b, Quaternion{-b.x, -b.y, -b.z, -b.w}), 0.0f, 1e-6f);

  Quaternion step = Quaternion::RotateTowards(a, b, 30.0f);
  EXPECT_NEAR(Quaternion::Angle(a, step), 30.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(step, b), 60.0f, 1e-3f);
  // A step of 200 degrees is more than the 90 that are left, so it arrives and does not overshoot.
  EXPECT_TRUE(Quaternion::RotateTowards(a, b, 200.0f) == b);

  // A difference whose absolute dot exceeds 0.999999 counts as none: the target is taken at once.
  Quaternion tiny = Quaternion::Euler(0, 0.1f, 0);  // dot = cos(0.05 deg) = 0.9999996
  EXPECT_EQ(Quaternion::Angle(a, tiny), 0.0f);
  Quaternion got = Quaternion::RotateTowards(a, tiny, 0.0001f);
  // Compared by component because == would also accept the unchanged start: a == tiny holds, as
  // the next line shows.
  EXPECT_EQ(got.y, tiny.y);
  EXPECT_TRUE(a == tiny);
  Quaternion small = Quaternion::Euler(0, 0.2f, 0);  // dot = 0.9999985
  EXPECT_GT(Quaternion::Angle(a, small), 0.0f);
  EXPECT_FALSE(a == small);
}

TEST(Rotations, LookRotationAndInterpolation) {
  ExpectVec(Quaternion::LookRotation({1, 0, 0}) * Vector3::forward(), {1, 0, 0}, 1e-6f, "look x");
  ExpectVec(Quaternion::LookRotation({0, 0, -1}) * Vector3::up(), {0, 1, 0}, 1e-6f, "look back keeps up");
  // Looking straight up is the special case where the direction is parallel to the default up
  // vector, which then cannot fix the roll.
  ExpectVec(Quaternion::LookRotation({0, 1, 0}) * Vector3::forward(), {0, 1, 0}, 1e-5f, "look up");
  // A zero direction has no heading and gives the identity.
  EXPECT_TRUE(Quaternion::LookRotation({0, 0, 0}) == Quaternion::identity());

  Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
  EXPECT_TRUE(Quaternion::Slerp(a, b, 2.0f) == b);  // t is clamped
  EXPECT_TRUE(Quaternion::Slerp(a, b, -1.0f) == a);
  // Without the clamp, 1.5 times 90 degrees carries on past the target to 135.
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::SlerpUnclamped(a, b, 1.5f)), 135.0f, 1e-2f);
  // Linear interpolation is normalised and takes the short way round.
  Quaternion nb{-b.x, -b.y, -b.z, -b.w};
  // The dot product of a and nb is negative, so one of them must be negated before blending.
  // Without that, the halfway point would lie 135 degrees from a instead of 45.
  Quaternion l = Quaternion::Lerp(a, nb, 0.5f);
  EXPECT_NEAR(Quaternion::Dot(l, l), 1.0f, 1e-5f);
  EXPECT_NEAR(Quaternion::Angle(a, l), 45.0f, 1e-2f);
}

TEST(Vectors, AngleGuardNormaliseAndInterpolation) {
  EXPECT_EQ(Vector3::Angle({0, 0, 0}, {1, 0, 0}), 0.0f);
  EXPECT_EQ(Vector3::Angle({1e-8f, 0, 0}, {1e-8f, 0, 0}), 0.0f);  // root of product below 1e-15
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
  // Nearly opposite vectors put the cosine at the end of its range, where a value rounded past -1
  // would turn acos into NaN.
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {-1, 1e-9f, 0}), 180.0f, 1e-3f);
  // A vector this short gives zero instead of being scaled up to length 1, which would turn
  // rounding noise into a direction.
  EXPECT_TRUE((Vector3{1e-6f, 0, 0}.normalized()) == Vector3::zero());
  EXPECT_TRUE((Vector3{3, 0, 4}.normalized()) == (Vector3{0.6f, 0, 0.8f}));

  ExpectVec(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 1.5f), {10, 0, 0}, 1e-6f, "lerp clamps");
  ExpectVec(Vector3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 1.5f), {15, 0, 0}, 1e-6f, "unclamped");
  ExpectVec(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0}, 1e-6f, "move towards");
  ExpectVec(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0}, 1e-6f, "move towards arrives");
  // Spherical: halfway between x and z (length 1 and 3) is the diagonal with length 2.
  Vector3 s = Vector3::Slerp({1, 0, 0}, {0, 0, 3}, 0.5f);
  EXPECT_NEAR(s.magnitude(), 2.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Angle(s, {1, 0, 0}), 45.0f, 1e-3f);
  // The vector version takes its step in radians, unlike the quaternion one, which takes degrees.
  // The last argument limits the change of length, here to none.
  Vector3 r = Vector3::RotateTowards({1, 0, 0}, {0, 0, 1}, Mathf::Deg2Rad * 30.0f, 0.0f);
  EXPECT_NEAR(Vector3::Angle(r, {1, 0, 0}), 30.0f, 1e-3f);
}

TEST(Scalars, RoundingAndClamping) {
  struct Case {
    double in, out;
  };
  // Ties go to the even neighbour, so 7498.5 goes down to 7498 while 7499.5 goes up to 7500;
  // std::round would give 7499 for the first. A result of -0.0 for -0.5 would still pass, as it
  // compares equal to 0.
  for (Case c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{-0.5, 0}, Case{-1.5, -2}, Case{2.4999, 2},
                 Case{7499.5, 7500}, Case{7498.5, 7498}}) {
    EXPECT_EQ(Mathf::RoundHalfEven(c.in), c.out) << c.in;
  }
  EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
  EXPECT_EQ(Mathf::RoundToInt(4.5f), 4);
  EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
  EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
  // The difference is taken the short way over the 0/360 seam: 20, not -340.
  EXPECT_NEAR(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f, 1e-4f);
  // A plain fmod would keep the sign and return -30.
  EXPECT_NEAR(Mathf::Repeat(-30.0f, 360.0f), 330.0f, 1e-4f);
}

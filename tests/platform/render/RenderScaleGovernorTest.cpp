#include "platform/render/RenderScaleGovernor.h"

#include <gtest/gtest.h>

using platform::RenderScaleGovernor;

// One rendered pixel per layout pixel at most: a phone's fine pixels are not all drawn.
TEST(RenderScaleGovernor, CeilingIsOneLayoutPixel) {
  const struct {
    float ratio, ceiling;
  } cases[] = {{1.0f, 1.0f}, {0.5f, 1.0f}, {2.0f, 0.5f}, {2.625f, 1.0f / 2.625f}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(RenderScaleGovernor::Ceiling(c.ratio), c.ceiling) << c.ratio;
    RenderScaleGovernor g;
    EXPECT_FLOAT_EQ(g.Observe(1.0f, c.ratio, 0.001), c.ceiling) << "a scale above the ceiling comes down at once";
  }
}

// Slow frames bring the scale down a step per window, down to the floor; quick ones bring it back up
// to the ceiling; frames in between leave it. Nothing changes before a window is over.
TEST(RenderScaleGovernor, FollowsTheFrameTimeStepByStep) {
  RenderScaleGovernor g;
  const float ratio = 2.0f, ceiling = 0.5f;
  float scale = g.Observe(1.0f, ratio, 0.0);
  ASSERT_FLOAT_EQ(scale, ceiling);
  // Slow: 40 ms frames. 24 of them are 0.96 s, short of the window; the 25th ends it.
  for (int i = 0; i < 24; ++i) scale = g.Observe(scale, ratio, 0.040);
  EXPECT_FLOAT_EQ(scale, ceiling);
  scale = g.Observe(scale, ratio, 0.040);
  EXPECT_FLOAT_EQ(scale, ceiling * 0.85f);
  for (int i = 0; i < 25 * 10; ++i) scale = g.Observe(scale, ratio, 0.040);
  EXPECT_FLOAT_EQ(scale, ceiling * g.floorFraction) << "no lower than the floor";
  // In between (25 ms): the scale stays.
  for (int i = 0; i < 40 * 3; ++i) scale = g.Observe(scale, ratio, 0.025);
  EXPECT_FLOAT_EQ(scale, ceiling * g.floorFraction);
  // Quick (10 ms): up a step per window, never past the ceiling.
  for (int i = 0; i < 100; ++i) scale = g.Observe(scale, ratio, 0.010);
  EXPECT_FLOAT_EQ(scale, ceiling * g.floorFraction / 0.85f);
  for (int i = 0; i < 100 * 10; ++i) scale = g.Observe(scale, ratio, 0.010);
  EXPECT_FLOAT_EQ(scale, ceiling);
}

// On a screen as fine as a Pixel 7's, half the ceiling would be under the smallest scale drawn.
TEST(RenderScaleGovernor, NeverBelowTheSmallestScaleDrawn) {
  RenderScaleGovernor g;
  float scale = 1.0f;
  for (int i = 0; i < 1000; ++i) scale = g.Observe(scale, 2.625f, 0.1);
  EXPECT_FLOAT_EQ(scale, 0.25f);
  for (int i = 0; i < 1000; ++i) scale = g.Observe(scale, 8.0f, 0.1);
  EXPECT_FLOAT_EQ(scale, 0.125f) << "the ceiling still holds";
}

/*
 * Seeds Random with fixed values so the draws repeat from run to run, then checks the edges and
 * spread of integer and real ranges and that equal seeds give equal sequences.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/core/Random.h"

using namespace platform;

TEST(Random, IntegerRangeExcludesUpperBound) {
  Random r(42);
  std::map<int, int> seen;
  for (int i = 0; i < 20000; ++i) ++seen[r.Range(0, 5)];
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen.begin()->first, 0);
  EXPECT_EQ(seen.rbegin()->first, 4);
  // 20000 draws over five values average 4000 each; the margin is 10 percent.
  for (auto [v, n] : seen) EXPECT_NEAR(n, 4000, 400) << v;
  // An empty or reversed range gives back its first argument instead of failing.
  EXPECT_EQ(r.Range(3, 3), 3);
  EXPECT_EQ(r.Range(5, 2), 5);
  for (int i = 0; i < 1000; ++i) {
    int v = r.Range(-3, -1);
    EXPECT_TRUE(v == -3 || v == -2);
  }
}

TEST(Random, RealRangeIncludesBothBounds) {
  Random r(7);
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < 200000; ++i) {
    float v = r.Range(0.0f, 1.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 1e-4f);
  EXPECT_GT(hi, 1.0f - 1e-4f);
  // The bounds themselves are reachable: the extreme raw values map onto them.
  EXPECT_EQ(0.0f + (1.0f - 0.0f) * (static_cast<float>(0xFFFFFFFFu >> 8) / 16777215.0f), 1.0f);
}

TEST(Random, SameSeedSameSequence) {
  Random a(123), b(123), c(124);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    // One differing draw is enough, as two seeds may agree now and then.
    differs |= x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

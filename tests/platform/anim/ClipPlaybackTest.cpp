#include "platform/anim/ClipPlayback.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

using namespace platform;

namespace {

TEST(ClipPlayback, WrappedTimeIsFmodBitForBit) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> length(0.01, 5.0);
  std::uniform_real_distribution<double> played(0.0, 1e5);
  auto same = [](double elapsed, double len) {
    const double want = std::fmod(elapsed, len);
    const double got = anim_detail::WrappedTime(elapsed, len);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want))
        << elapsed << " % " << len << ": " << got << " for " << want;
  };
  for (int i = 0; i < 200000; ++i) {
    // Clip lengths are floats; double lengths put the rounded quotient on the next pass too.
    const double len = i % 2 == 0 ? static_cast<double>(static_cast<float>(length(rng))) : length(rng);
    const double elapsed = i % 4 == 0 ? played(rng) : played(rng) * 1e-3;
    same(elapsed, len);
    // Whole passes and a few steps either side, where a rounded quotient lands on the next pass.
    const double seam = std::floor(elapsed / len) * len;
    double below = seam, above = seam;
    for (int k = 0; k < 4; ++k) {
      same(below, len);
      same(above, len);
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, 1e300);
    }
  }
  for (double odd : {0.0, -0.0, -1.0, 1e300, double(INFINITY), double(NAN)}) same(odd, 1.1);
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/DecimalText.h"

namespace platform {
namespace {

// What the readers of flags, scripts and settings take as a number, and what they do not.
TEST(DecimalText, PlainDecimalsOnly) {
  const std::pair<const char*, double> good[] = {{"12", 12.0},  {"-0.5", -0.5}, {"1e3", 1000.0}, {".5", 0.5},
                                                 {"5.", 5.0},   {"1E-2", 0.01}, {"1e+2", 100.0}, {"-0", -0.0},
                                                 {"007", 7.0}, {"1e-320", 1e-320}};
  for (const auto& [text, want] : good) {
    double v = 0.0;
    EXPECT_TRUE(ParseDecimal(text, v)) << text;
    EXPECT_EQ(v, want) << text;
  }
  for (const char* bad : {"", " 1", "1 ", "+1", "0x10", "0X1p4", "inf", "nan", "-inf", "1e309", "1e", "e5", ".",
                          "-", "1.2.3", "1,5", "--1", "1e+", "١"}) {
    double v = 42.0;
    EXPECT_FALSE(ParseDecimal(bad, v)) << bad;
    EXPECT_EQ(v, 42.0) << bad;
  }
}

// The shortest text reads back exactly, for doubles and for floats.
TEST(DecimalText, ShortestTextReadsBack) {
  EXPECT_EQ(ShortestDecimal(0.25), "0.25");
  EXPECT_EQ(ShortestDecimal(1e-6), "1e-06");
  EXPECT_EQ(ShortestDecimal(0.1f), "0.1");
  for (double v : {1.0 / 3.0, 1.0 / 60.0, std::numeric_limits<double>::max(), -2.5e-300, 123456789.125}) {
    double back = 0.0;
    ASSERT_TRUE(ParseDecimal(ShortestDecimal(v), back)) << ShortestDecimal(v);
    EXPECT_EQ(back, v);
  }
  for (float v : {1.0f / 3.0f, 0.016666668f, 1e-7f, 65504.5f}) EXPECT_EQ(std::strtof(ShortestDecimal(v).c_str(), nullptr), v);
}

}  // namespace
}  // namespace platform

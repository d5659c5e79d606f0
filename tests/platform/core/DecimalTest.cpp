/*
 * Pins down which texts ParseDecimal accepts and that ShortestDecimal writes text it reads back to
 * the same double.
 */
#include "platform/core/Decimal.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::ParseDecimal;
using platform::ShortestDecimal;

// Plain decimals are read whole; anything else (blanks, '+', hex, words, out of range) is refused.
TEST(Decimal, ReadsPlainDecimalsOnly) {
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {{"0", true, 0},        {"-2.5", true, -2.5},  {".5", true, 0.5},   {"5.", true, 5},
               {"1e-06", true, 1e-6}, {"2E+3", true, 2000}, {"", false, 0},      {"+1", false, 0},
               {" 1", false, 0},      {"1 ", false, 0},     {"0x10", false, 0},  {"inf", false, 0},
               {"nan", false, 0},     {"1e309", false, 0},  {"1e-400", false, 0}, {"1e", false, 0},
               {"-", false, 0},       {".", false, 0},      {"1.2.3", false, 0}, {"--1", false, 0}};
  for (const auto& c : cases) {
    // No row expects -99, so a parse that reports success without writing v fails the value check
    // below.
    double v = -99.0;
    EXPECT_EQ(ParseDecimal(c.text, v), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
}

TEST(Decimal, ShortestTextReadsBackTheSame) {
  EXPECT_EQ(ShortestDecimal(1e-6), "1e-06");
  EXPECT_EQ(ShortestDecimal(0.1), "0.1");
  EXPECT_EQ(ShortestDecimal(62.5), "62.5");
  for (double v : {1.0 / 3.0, 2.0 / 7.0, 123456.789, -0.000123}) {
    double back = 0;
    ASSERT_TRUE(ParseDecimal(ShortestDecimal(v), back)) << ShortestDecimal(v);
    // Exact equality, unlike the tolerance of EXPECT_DOUBLE_EQ above: text one digit too short
    // would give a nearby double and has to fail.
    EXPECT_EQ(back, v);
  }
}

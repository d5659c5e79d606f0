/*
 * Checks that the flag readers return a value only for text that is entirely a number within the
 * given bounds, and nothing otherwise.
 */
#include <gtest/gtest.h>

#include "app/common/CheckedNumber.h"

// The one number reader of the runner's and the desktop's flags: whole text, finite, in range.
TEST(CheckedNumber, ReadsOnlyWholeFiniteNumbersInRange) {
  EXPECT_EQ(app::ParseReal("2.5", 0, 10), 2.5);
  EXPECT_EQ(app::ParseReal("1e3", 0, 1000), 1000.0);
  for (const char* bad : {"", " 1", "1 ", "abc", "1.5x", "nan", "inf", "-inf", "1e309", "11", "-0.5"})
    EXPECT_FALSE(app::ParseReal(bad, 0, 10)) << bad;
  EXPECT_EQ(app::ParseWhole("-3", -5, 5), -3);
  EXPECT_EQ(app::ParseWhole("1000000000", 1, 1000000000), 1000000000);
  // 4294967297 is 2^32 + 1: cut to 32 bits it would become 1 and wrongly pass as within 0 to 1000.
  for (const char* bad : {"", "+1", "1.0", "abc", "4294967297", "-1", "99999999999999999999", "0x10", "7 "})
    EXPECT_FALSE(app::ParseWhole(bad, 0, 1000)) << bad;
  EXPECT_EQ(app::ParseUnsigned("18446744073709551615"), 18446744073709551615ull);
  for (const char* bad : {"", "-1", "18446744073709551616", "1e3"}) EXPECT_FALSE(app::ParseUnsigned(bad)) << bad;
}

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/clock.h"

#include <gtest/gtest.h>

namespace zelt::os {
namespace {

// ToDays counts whole days from 30 December 1899 and adds the time of day as a fraction. For
// example, 1900-03-01 is 2 days to New Year, then 31 for January and 28 for February, 61 in all; a
// leap day in 1900 would give 62.
TEST(Clock, ToDaysCountsFrom30December1899WithTimeAsFraction) {
  struct Row {
    const char* name;
    DateTime t;
    double days;
  };
  const Row rows[] = {
      {"epoch", {1899, 12, 30, 0, 0, 0, 0}, 0.0},
      {"across_new_year", {1900, 1, 1, 0, 0, 0, 0}, 2.0},
      {"past_1900_not_a_leap_year", {1900, 3, 1, 0, 0, 0, 0}, 61.0},
      {"unix_epoch", {1970, 1, 1, 0, 0, 0, 0}, 25569.0},
      {"noon_of_2000", {2000, 1, 1, 12, 0, 0, 0}, 36526.5},
      {"leap_day_2000", {2000, 2, 29, 18, 0, 0, 0}, 36585.75},
      {"one_ms_before_midnight", {2013, 5, 10, 23, 59, 59, 999}, 41404.0 + 86'399'999.0 / 86'400'000.0},
  };
  // Noon adds 12/24 = 0.5 and 18:00 adds 0.75. The last row shows that milliseconds count too, as
  // 86,399,999 of the 86,400,000 in a day.
  for (const Row& row : rows) {
    EXPECT_DOUBLE_EQ(ToDays(row.t), row.days) << row.name;
  }
}

TEST(Clock, SystemUtcMillisStayWithinOneDay) {
  // Catches a wrong unit (micro- or nanoseconds) or a date leaking in.
  EXPECT_LT(SystemClock().UtcMillisOfDay(), 86'401'000u);
}

// Only ranges are checked, because the result depends on when the test runs.
TEST(Clock, SystemLocalNowIsAPlausibleCalendarDate) {
  const DateTime now = SystemClock().LocalNow();
  EXPECT_GE(now.year, 2000);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
  EXPECT_LT(now.millisecond, 1000);
}

}  // namespace
}  // namespace zelt::os

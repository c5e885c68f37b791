// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/numbers.h"

#include <gtest/gtest.h>

#include <limits>

namespace zelt {
namespace {

// Bounds of both integer widths, used as expected values where the tests probe the edges of each
// range.
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();

// One table row; name becomes the suffix of the generated test name, so it must be a valid
// identifier and unique within the table.
struct ParseRow {
  const char* name;
  const char* text;
  std::int64_t value;
};

class ParseLooseIntTest : public ::testing::TestWithParam<ParseRow> {};

TEST_P(ParseLooseIntTest, ReadsWhatTheFilterLeaves) { EXPECT_EQ(ParseLooseInt(GetParam().text), GetParam().value); }

// The rows trace the filter. A minus counts only when it is the first kept character, so "x-7"
// gives -7, "--5" keeps one minus for -5, and "12-3" drops its inner minus for 123. Plus signs,
// dots, commas, blanks and letters vanish, and text with no digits reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseLooseIntTest,
    ::testing::Values(ParseRow{"empty", "", 0}, ParseRow{"lone_minus", "-", 0}, ParseRow{"letters_only", "abc", 0},
                      ParseRow{"minus_inside", "12-3", 123}, ParseRow{"minus_zero", "-0", 0},
                      ParseRow{"blank_inside", "1 200", 1200}, ParseRow{"double_minus", "--5", -5},
                      ParseRow{"minus_after_letter", "x-7", -7}, ParseRow{"trailing_minus", "5-", 5},
                      ParseRow{"plus_sign", "+5", 5}, ParseRow{"dot", "1.5", 15}, ParseRow{"comma", "3,7", 37},
                      ParseRow{"trailing_letters", "-12abc", -12}, ParseRow{"leading_zeros", "007", 7},
                      ParseRow{"many_leading_zeros", "-0000000000000000000000001", -1},
                      ParseRow{"largest", "9223372036854775807", kMax64},
                      ParseRow{"smallest", "-9223372036854775808", kMin64},
                      ParseRow{"cyrillic_around", "\xF7\xE8\xF1\xEB\xEE 42", 42}),
    [](const auto& info) { return std::string(info.param.name); });

// Overflow is judged after filtering, and the message quotes the filtered digits rather than the
// input.
TEST(ParseLooseInt, ConversionErrorQuotesTheFilteredText) {
  struct Row {
    const char* name;
    const char* text;
    const char* message;
  };
  const Row rows[] = {
      {"just_past_largest", "9223372036854775808", "'9223372036854775808' is not a valid integer value"},
      {"just_past_smallest", "-9223372036854775809", "'-9223372036854775809' is not a valid integer value"},
      {"filtered_before_quoting", "x 99999999999999999999 y", "'99999999999999999999' is not a valid integer value"},
      {"twenty_digits", "18446744073709551616", "'18446744073709551616' is not a valid integer value"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Reaching ADD_FAILURE means the call returned normally; an exception of another type would
    // escape and fail the test as an error.
    try {
      ParseLooseInt(row.text);
      ADD_FAILURE() << "no conversion error";
    } catch (const ConversionError& e) {
      EXPECT_STREQ(e.what(), row.message);
    }
  }
}

// Only the low 32 bits survive. 2147483648 is 0x80000000 and reads as kMin32, and 4294967296 has
// zero low bits and reads as 0. -2147483649 leaves 0x7FFFFFFF, which is kMax32, and kMax64 has all
// low bits set, giving -1.
TEST(ParseLooseInt32, KeepsTheLowThirtyTwoBitsAsSigned) {
  struct Row {
    const char* text;
    std::int32_t value;
  };
  const Row rows[] = {
      {"2147483647", kMax32}, {"-2147483648", kMin32}, {"2147483648", kMin32},      {"4294967295", -1},
      {"4294967296", 0},      {"-2147483649", kMax32}, {"9223372036854775807", -1}, {"-9223372036854775808", 0},
  };
  for (const Row& row : rows) EXPECT_EQ(ParseLooseInt32(row.text), row.value) << row.text;
}

// Extremes are placed first, last and in the middle, and a one-element list returns that element.
TEST(MaxMinOfInts, PickTheExtremesAnywhereInTheList) {
  EXPECT_EQ(MaxOfInts({3, kMax32, -1}), kMax32);
  EXPECT_EQ(MaxOfInts({kMin32, kMin32 + 1}), kMin32 + 1);
  EXPECT_EQ(MaxOfInts({-7}), -7);
  EXPECT_EQ(MinOfInts({3, kMax32, kMin32}), kMin32);
  EXPECT_EQ(MinOfInts({5, 2, 9, 2}), 2);
  EXPECT_EQ(MinOfInts({-7}), -7);
}

TEST(IsOneOfInts, MatchesAnyElementAndNothingInAnEmptyList) {
  EXPECT_TRUE(IsOneOfInts(0x20, {0x1, 0x20, 0x80}));
  EXPECT_FALSE(IsOneOfInts(0x10, {0x1, 0x20, 0x80}));
  // An empty list matches nothing, zero included.
  EXPECT_FALSE(IsOneOfInts(0, {}));
}

TEST(IntToText, WritesSignedDecimal) {
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(-501), "-501");
  // The smallest value has no positive counterpart, so this checks that all its digits come out.
  EXPECT_EQ(IntToText(kMin64), "-9223372036854775808");
}

}  // namespace
}  // namespace zelt

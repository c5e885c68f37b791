// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/text.h"

#include <gtest/gtest.h>

#include "platform/os/cp1251.h"
#include "util/flags.h"
#include "util/lines.h"
#include "util/stamp.h"

namespace zelt {
namespace {

// After filtering, a minus survives only as the first character. The rows show a comma kept only
// between digits and only once. Text left empty, or holding only a minus or a comma, becomes "0".
TEST(FilterToChars, KeepsAllowedCharsAndOneLeadingMinus) {
  struct Row {
    const char* name;
    const char* text;
    const char* allowed;
    const char* result;
  };
  const char* digits = "0123456789-";
  const char* withComma = "0123456789-,";
  const Row rows[] = {
      {"minus_judged_after_filtering", "a-1", digits, "-1"},
      {"inner_minus_dropped", "1-2-3", digits, "123"},
      {"empty_gives_zero", "", digits, "0"},
      {"lone_minus_gives_zero", "x-y", digits, "0"},
      {"letter_case_matters", "aAbB", "ab", "ab"},
      {"comma_removed_without_comma_set", "1,5", digits, "15"},
      {"minus_comma_digit", "-,5", withComma, "-5"},
      {"leading_comma", ",5", withComma, "5"},
      {"trailing_comma", "5,", withComma, "5"},
      {"only_first_comma_kept", "1,2,3", withComma, "1,23"},
      {"comma_alone", ",", withComma, "0"},
      {"minus_comma_alone", "-,", withComma, "0"},
      {"decimal_kept", "-3,75", withComma, "-3,75"},
      {"minus_after_comma_dropped", "1,-5", withComma, "1,5"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FilterToChars(row.text, row.allowed), row.result) << row.name;
  }
}

// Fields count from 1, with 0 read as 1. Any field past the last one, up to the uint8_t maximum of
// 255, gives empty text, as does a field between adjacent separators.
TEST(ExtractField, CountsFieldsBetweenSeparators) {
  struct Row {
    const char* name;
    const char* text;
    std::uint8_t field;
    const char* result;
  };
  const Row rows[] = {
      {"first", "10|20|30", 1, "10"},
      {"middle", "10|20|30", 2, "20"},
      {"after_last_separator", "10|20|30", 3, "30"},
      {"past_the_end", "10|20|30", 4, ""},
      {"far_past_the_end", "10|20|30", 255, ""},
      {"empty_between_adjacent", "10||30", 2, ""},
      {"zero_taken_as_one", "10|20", 0, "10"},
      {"no_separator_second_field", "abc", 2, ""},
      {"no_separator_first_field", "abc", 1, "abc"},
      {"leading_separator", "|x", 1, ""},
      {"trailing_separator", "x|", 2, ""},
      {"empty_text", "", 1, ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ExtractField(row.text, row.field, '|'), row.result) << row.name;
  }
}

// Only the space character counts as blank: tabs and line ends stay.
TEST(TrimSpaces, RemovesOnlyOuterBlanks) {
  EXPECT_EQ(TrimSpaces("  a b  "), "a b");
  EXPECT_EQ(TrimSpaces("\ta "), "\ta");
  EXPECT_EQ(TrimSpaces(" x\r\n"), "x\r\n");
  EXPECT_EQ(TrimSpaces("   "), "");
  EXPECT_EQ(TrimSpaces(""), "");
}

TEST(LowerCaseCp1251, LowersLatinAndAToYaOnly) {
  // Ё lies outside the lowered range and keeps its case, while the rest of the word and the Latin
  // letters are lowered.
  EXPECT_EQ(LowerCaseCp1251("ЁЖИК Abc"_cp), "Ёжик abc"_cp);
  EXPECT_EQ(LowerCaseCp1251("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"_cp), "абвгдежзийклмнопрстуфхцчшщъыьэюя"_cp);
  // '@', '[', '`' and '{' sit right next to the Latin letter ranges, and the other Cyrillic
  // capitals lie outside А to Я, so none of them change.
  EXPECT_EQ(LowerCaseCp1251("ЎҐЄЇІ@[`{"_cp), "ЎҐЄЇІ@[`{"_cp);
}

// Case differences count, and an empty list matches nothing.
TEST(IsOneOfTexts, ComparesBytesExactly) {
  EXPECT_TRUE(IsOneOfTexts("/", {"\\", "/"}));
  EXPECT_FALSE(IsOneOfTexts("A", {"a"}));
  EXPECT_FALSE(IsOneOfTexts("", {}));
}

// Each %s or %d takes the next value in order. Inserted values are not scanned again, so a value
// "%d" stays literal. A percent sign not followed by s or d stays, and placeholders left without a
// value remain as written.
TEST(FillPattern, ReplacesPlaceholdersInOnePass) {
  struct Row {
    const char* name;
    const char* pattern;
    std::vector<std::string> values;
    const char* result;
  };
  const Row rows[] = {
      {"string_and_number", "%s: %d", {"dd", "-1"}, "dd: -1"},
      {"value_not_reread", "%s|%s", {"%d", "x"}, "%d|x"},
      {"stray_percent_kept", "100% %s", {"y"}, "100% y"},
      {"percent_at_end", "%s%", {"a"}, "a%"},
      {"missing_value_leaves_placeholder", "%s and %s", {"a"}, "a and %s"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FillPattern(row.pattern, row.values), row.result) << row.name;
  }
}

// Any nonzero entry counts as set, so the 2 at index 2 passes. Bounds are clamped to the list
// first: -5..0 becomes 0..0 and 2..1000 becomes 2..3. First after last is an empty range and gives
// true, as does an empty list.
TEST(AllFlagsSet, ClampsTheRangeToTheList) {
  const Flags flags = {1, 0, 2, 1};
  struct Row {
    const char* name;
    std::int32_t first, last;
    bool result;
  };
  const Row rows[] = {
      {"whole_list_with_a_gap", 0, 3, false},
      {"after_the_gap", 2, 3, true},
      {"one_unset_flag", 1, 1, false},
      {"first_after_last", 3, 2, true},
      {"negative_first_raised", -5, 0, true},
      {"last_beyond_list_lowered", 2, 1000, true},
      {"extreme_bounds", INT32_MIN, INT32_MAX, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(AllFlagsSet(flags, row.first, row.last), row.result) << row.name;
  }
  EXPECT_TRUE(AllFlagsSet({}, 0, 5));
}

TEST(ClearFlags, ClearsEveryFlag) {
  Flags flags = {1, 0, 255};
  ClearFlags(flags);
  // Every entry becomes 0, 255 included.
  EXPECT_EQ(flags, (Flags{0, 0, 0}));
}

TEST(FormatStamp, PadsEveryPartAndUsesTheSeparator) {
  // The milliseconds field is not printed.
  const os::DateTime when{2009, 3, 5, 14, 7, 9, 500};
  EXPECT_EQ(FormatStamp(when, ':'), "05.03.2009 14:07:09");
  EXPECT_EQ(FormatStamp(when, '.'), "05.03.2009 14.07.09");
  // Years are padded to four digits, so 987 prints as 0987.
  EXPECT_EQ(FormatStamp(os::DateTime{987, 12, 31, 0, 0, 0, 0}, ':'), "31.12.0987 00:00:00");
}

TEST(FormatStamp, ReadsTheClocksLocalTime) {
  os::ManualClock clock;
  clock.now = os::DateTime{2013, 5, 10, 23, 59, 58, 0};
  const std::string stamp = FormatStamp(clock);
  ASSERT_EQ(stamp.size(), 19u);
  // Positions 13 and 16 hold the separator, which these checks leave out.
  EXPECT_EQ(stamp.substr(0, 13), "10.05.2013 23");
  EXPECT_EQ(stamp.substr(14, 2), "59");
  EXPECT_EQ(stamp.substr(17, 2), "58");
}

TEST(LineAt, GivesEmptyTextOutsideTheList) {
  const LineList list{"a", "b"};
  EXPECT_EQ(LineAt(list, 0), "a");
  EXPECT_EQ(LineAt(list, 1), "b");
  EXPECT_EQ(LineAt(list, 2), "");
  EXPECT_EQ(LineAt(list, -1), "");
  EXPECT_EQ(LineAt({}, 0), "");
  // Any index outside 0 to size-1, negatives and INT32_MIN included, gives empty text.
  EXPECT_EQ(LineAt(list, INT32_MIN), "");
}

}  // namespace
}  // namespace zelt

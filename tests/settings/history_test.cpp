// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/history.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/os.h"
#include "settings/text_file.h"
#include "tests/support/test_support.h"

namespace zelt {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

const std::string kLogName = "История.txt";  // the name on disk is UTF-8, as every native path
const std::string kParameters = "   \xCF\xE0\xF0\xE0\xEC\xE5\xF2\xF0\xFB: ";  // "   Параметры: "

// Builds settings whose p0.x, p1.y, the middle value of polosa0 and the first value of polosa1 are
// set to 111, 222, 333 and 444, so the expected texts, which show 0 there, prove that
// ParametersEntry never reads those four.
GameSettings Settings(std::int32_t dlinax, std::int32_t dlinay, std::int32_t p0y, std::int32_t p1x, Road polosa0,
                      Road polosa1) {
  GameSettings s;
  s.dlinax = dlinax;
  s.dlinay = dlinay;
  s.p0 = {111, p0y};  // x and the y of p1 are not part of the entry
  s.p1 = {p1x, 222};
  s.polosa0 = polosa0;
  s.polosa1 = polosa1;
  return s;
}

// The entry callable builds the string when the test runs, and bytes is the exact expected result,
// high single-byte letters included.
struct EntryCase {
  const char* name;
  std::function<std::string()> entry;
  std::string bytes;
};

class HistoryEntryTest : public testing::TestWithParam<EntryCase> {};

// std::string equality compares every byte, so a change of encoding, spacing or separator fails
// here.
TEST_P(HistoryEntryTest, IsByteExact) { EXPECT_EQ(GetParam().entry(), GetParam().bytes); }

INSTANTIATE_TEST_SUITE_P(
    Entries, HistoryEntryTest,
    testing::Values(
        EntryCase{"Player", [] { return PlayerEntry("\xC8\xE3\xF0\xEE\xEA", "05.03.2009 14:07:09"); },
                  "\xC8\xE3\xF0\xEE\xEA :> 05.03.2009 14:07:09"},
        EntryCase{"PlayerNameWithPatternsWrittenAsTyped",
                  [] { return PlayerEntry("%s :> %d 100%", "05.03.2009 14:07:09"); },
                  "%s :> %d 100% :> 05.03.2009 14:07:09"},
        EntryCase{"ParametersOfDefaults",
                  [] {
                    // With the unread coordinates dropped, these values print as the default
                    // settings: p0 = (0; 100), polosa0 = (500; 0; 20) and so on.
                    return ParametersEntry(Settings(600, 500, 100, 200, {500, 333, 20}, {444, 450, 20}));
                  },
                  kParameters + "dlinax = 600; dlinay = 500; p0 = (0; 100); p1 = (200; 0); polosa0 = (500; 0; 20); "
                                "polosa1 = (0; 450; 20)"},
        EntryCase{
            "ParametersAtTheInt32Ends",
            [] {
              // The entry prints the full signed 32-bit range: INT32_MIN comes out as -2147483648
              // with its sign, not wrapped or clipped.
              return ParametersEntry(Settings(INT32_MIN, INT32_MAX, -1, 0, {-20, 0, INT32_MIN}, {0, -450, INT32_MAX}));
            },
            kParameters + "dlinax = -2147483648; dlinay = 2147483647; p0 = (0; -1); p1 = (0; 0); "
                          "polosa0 = (-20; 0; -2147483648); polosa1 = (0; -450; 2147483647)"},
        EntryCase{"Win", [] { return WinEntry(); }, "   \xCF\xEE\xE1\xE5\xE4\xE0!"},
        EntryCase{"LossWithNegativeMiss", [] { return LossEntry(-5, 12); },
                  "   \xCF\xEE\xF0\xE0\xE6\xE5\xED\xE8\xE5! dd[0]=-5; dd[1]=12"},
        EntryCase{"LossAtTheInt32Ends", [] { return LossEntry(INT32_MIN, INT32_MAX); },
                  "   \xCF\xEE\xF0\xE0\xE6\xE5\xED\xE8\xE5! dd[0]=-2147483648; dd[1]=2147483647"}),
    [](const auto& info) { return std::string(info.param.name); });

// The path is the folder, one os::kPathSeparator and the log name, with nothing else added.
TEST(HistoryLog, PathIsInTheDataFolder) {
  EXPECT_EQ(HistoryPathFor("/home/игрок/zeltavir"),
            "/home/игрок/zeltavir" + std::string(1, os::kPathSeparator) + kLogName);
}

// A missing log is created with no bytes, and nothing else appears in the folder.
TEST(HistoryLog, PrepareCreatesAnEmptyLog) {
  TempFolder folder;
  const std::string path = HistoryPathFor(folder.Folder());
  PrepareHistoryLog(path);
  EXPECT_EQ(ReadBytes(path), "");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{kLogName});
}

// Existing content is kept byte for byte, even a last line that has no line break.
TEST(HistoryLog, PrepareLeavesAnExistingLogAlone) {
  TempFolder folder;
  const std::string path = HistoryPathFor(folder.Folder());
  WriteBytes(path, "earlier\r\nlast without break");
  PrepareHistoryLog(path);
  EXPECT_EQ(ReadBytes(path), "earlier\r\nlast without break");
}

// PrepareHistoryLog leaves "earlier" without a break, as the test above shows, so AppendTextLine
// supplies the CRLF that separates it from the first entry and ends every entry with CRLF.
TEST(HistoryLog, EntriesFollowEarlierContentLineByLine) {
  TempFolder folder;
  const std::string path = HistoryPathFor(folder.Folder());
  WriteBytes(path, "earlier");
  PrepareHistoryLog(path);
  ASSERT_TRUE(AppendTextLine(path, PlayerEntry("P", "01.01.2020 00:00:00")));
  ASSERT_TRUE(AppendTextLine(path, WinEntry()));
  ASSERT_TRUE(AppendTextLine(path, LossEntry(3, -4)));
  EXPECT_EQ(ReadBytes(path),
            "earlier\r\nP :> 01.01.2020 00:00:00\r\n" + WinEntry() + "\r\n" + LossEntry(3, -4) + "\r\n");
}

}  // namespace
}  // namespace zelt

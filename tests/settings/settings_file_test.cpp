// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/os.h"
#include "tests/support/test_support.h"
#include "util/numbers.h"

namespace zelt {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

const std::string kTitle = "\xC7\xE5\xEB\xFC\xF2\xE0\xE2\xE8\xF0";  // Зельтавир
const std::string kIniName = "Программа.ini";                       // the name on disk is UTF-8, as every native path
const std::string kTitleLine = "[\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0: \xC7\xE5\xEB\xFC\xF2\xE0\xE2\xE8\xF0]";
const std::string kSectionLine =
    "[\xCD\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8 \xEF\xEE\xEB\xFC\xE7\xEE\xE2\xE0\xF2\xE5\xEB\xFF "
    "\xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xFB]";  // [Настройки пользователя программы]
const LineList kDefaultKeyLines{"dlinax=600", "dlinay=500",       "p0=0|100",
                                "p1=200|0",   "polosa0=500|0|20", "polosa1=0|450|20"};

using Fields = std::array<std::int32_t, 12>;

Fields FieldsOf(const GameSettings& s) {
  return {s.dlinax,    s.dlinay,    s.p0.x,          s.p0.y,      s.p1.x,      s.p1.y,
          s.polosa0.x, s.polosa0.y, s.polosa0.width, s.polosa1.x, s.polosa1.y, s.polosa1.width};
}

GameSettings AllFields(std::int32_t v) {
  GameSettings s;
  s.dlinax = s.dlinay = s.p0.x = s.p0.y = s.p1.x = s.p1.y = v;
  s.polosa0 = {v, v, v};
  s.polosa1 = {v, v, v};
  return s;
}

LineList NineLines(const LineList& keyLines) {
  LineList lines{kTitleLine, "", kSectionLine};
  lines.insert(lines.end(), keyLines.begin(), keyLines.end());
  return lines;
}

// SettingsPathFor only appends the platform separator and the ini name to the folder it is given;
// the folder's non-ASCII bytes come back unchanged.
TEST(SettingsFile, PathIsInTheDataFolder) {
  EXPECT_EQ(SettingsPathFor("/home/josé/игра"), "/home/josé/игра" + std::string(1, os::kPathSeparator) + kIniName);
}

// With no file on disk, NormaliseSettingsFile writes the nine default lines, each ended by CR LF
// (the last one too), and replaces whatever the list held.
TEST(SettingsFile, MissingFileIsWrittenAsNineDefaultLines) {
  TempFolder folder;
  const std::string path = SettingsPathFor(folder.Folder());
  // The "stale" entry shows that the list is replaced, not appended to.
  LineList list{"stale"};
  ASSERT_TRUE(NormaliseSettingsFile(list, path, kTitle));

  const std::string expected =
      kTitleLine + "\r\n\r\n" + kSectionLine +
      "\r\ndlinax=600\r\ndlinay=500\r\np0=0|100\r\np1=200|0\r\npolosa0=500|0|20\r\npolosa1=0|450|20\r\n";
  EXPECT_EQ(ReadBytes(path), expected);
  // The ini name is the only entry, so no temporary file is left behind after the write.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{kIniName});
  EXPECT_EQ(list, NineLines(kDefaultKeyLines));

  // The nine default lines must read back as exactly DefaultGameSettings(), field by field.
  GameSettings read;
  ReadGameSettings(list, read);
  EXPECT_EQ(FieldsOf(read), FieldsOf(DefaultGameSettings()));
}

// The title goes into the first line verbatim: "%s %d" is not expanded, and the prefix and "]"
// around it are the same bytes kTitleLine puts around kTitle.
TEST(SettingsFile, TitleIsTakenAsItStands) {
  EXPECT_EQ(NormalisedSettingsLines({}, "100%s %d")[0], "[\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0: 100%s %d]");
}

// One case: the bytes the file starts with, the six key lines that must follow the title and
// section after normalising, and the twelve values ReadGameSettings must give.
struct SettingsCase {
  const char* name;
  std::string file;
  LineList keyLines;  // lines 4 to 9 after normalising
  Fields fields;      // dlinax, dlinay, p0, p1, polosa0, polosa1
};

class SettingsFileTest : public testing::TestWithParam<SettingsCase> {};

// The list and the rewritten file must agree, so the file on disk always becomes exactly JoinLines
// of the nine normalised lines.
TEST_P(SettingsFileTest, NormalisesAndReads) {
  const SettingsCase& c = GetParam();
  TempFolder folder;
  const std::string path = SettingsPathFor(folder.Folder());
  WriteBytes(path, c.file);

  LineList list;
  ASSERT_TRUE(NormaliseSettingsFile(list, path, kTitle));
  EXPECT_EQ(list, NineLines(c.keyLines));
  EXPECT_EQ(ReadBytes(path), JoinLines(NineLines(c.keyLines)));

  // Every field starts at -77, so any field that ReadGameSettings leaves unset shows up in the
  // comparison.
  GameSettings read = AllFields(-77);
  ReadGameSettings(list, read);
  EXPECT_EQ(FieldsOf(read), c.fields);
}

// The key lines always come out in the order dlinax, dlinay, p0, p1, polosa0, polosa1, whatever
// order the file used. Other rules: the last line holding a key wins. Lowercase spelling, with no
// space before '=', is needed. Text before a key is dropped. A lone CR or LF each breaks a line.
// Fields read loosely: non-digits are dropped, but a leading minus is kept, so "-x7" gives -7 and
// "1-2" gives 12. Missing fields read 0. Only the low 32 bits of a value are kept, so 4294967297
// gives 1 and -2147483649 gives 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFileTest,
    testing::Values(
        SettingsCase{"OnlyDlinax",
                     "dlinax=700",
                     {"dlinax=700", "dlinay=500", "p0=0|100", "p1=200|0", "polosa0=500|0|20", "polosa1=0|450|20"},
                     {700, 500, 0, 100, 200, 0, 500, 0, 20, 0, 450, 20}},
        SettingsCase{"LaterOfTwoLinesSurvives",
                     "dlinax=650\r\nother\r\ndlinax=720\r\n",
                     {"dlinax=720", "dlinay=500", "p0=0|100", "p1=200|0", "polosa0=500|0|20", "polosa1=0|450|20"},
                     {720, 500, 0, 100, 200, 0, 500, 0, 20, 0, 450, 20}},
        SettingsCase{"NoKeysAtAll",
                     "[section]\r\nname=value\r\n",
                     {"dlinax=600", "dlinay=500", "p0=0|100", "p1=200|0", "polosa0=500|0|20", "polosa1=0|450|20"},
                     {600, 500, 0, 100, 200, 0, 500, 0, 20, 0, 450, 20}},
        SettingsCase{"KeyInsideAnotherValue",
                     "p0=1|2\r\npolosa0=5|6|7 p0=30|40\r\n",
                     {"dlinax=600", "dlinay=500", "p0=30|40", "p1=200|0", "polosa0=5|6|7 p0=30|40", "polosa1=0|450|20"},
                     {600, 500, 30, 40, 200, 0, 5, 6, 7030, 0, 450, 20}},
        SettingsCase{"MissingFieldsReadZero",
                     "p0=5\r\npolosa1=1|2\r\n",
                     {"dlinax=600", "dlinay=500", "p0=5", "p1=200|0", "polosa0=500|0|20", "polosa1=1|2"},
                     {600, 500, 5, 0, 200, 0, 500, 0, 20, 1, 2, 0}},
        SettingsCase{"ExtraFieldsIgnoredAndKept",
                     "p1=1|2|3|4\r\n",
                     {"dlinax=600", "dlinay=500", "p0=0|100", "p1=1|2|3|4", "polosa0=500|0|20", "polosa1=0|450|20"},
                     {600, 500, 0, 100, 1, 2, 500, 0, 20, 0, 450, 20}},
        SettingsCase{"NonNumbersKeptAndReadLoosely",
                     "dlinax=abc\r\ndlinay=4|5\r\np1=-x7|1-2\r\n",
                     {"dlinax=abc", "dlinay=4|5", "p0=0|100", "p1=-x7|1-2", "polosa0=500|0|20", "polosa1=0|450|20"},
                     {0, 45, 0, 100, -7, 12, 500, 0, 20, 0, 450, 20}},
        SettingsCase{"EmptyValuesStayEmptyAndReadZero",
                     "dlinax=\r\npolosa0=\r\n",
                     {"dlinax=", "dlinay=500", "p0=0|100", "p1=200|0", "polosa0=", "polosa1=0|450|20"},
                     {0, 500, 0, 100, 200, 0, 0, 0, 0, 0, 450, 20}},
        SettingsCase{"OtherSpellingsTakeDefaultsTextBeforeKeyDropped",
                     "DLINAX=5\r\ndlinax =6\r\nold dlinay=7\r\n",
                     {"dlinax=600", "dlinay=7", "p0=0|100", "p1=200|0", "polosa0=500|0|20", "polosa1=0|450|20"},
                     {600, 7, 0, 100, 200, 0, 500, 0, 20, 0, 450, 20}},
        SettingsCase{"OutsideDialogLimitsUsedUnchanged",
                     "dlinax=5000\rdlinay=50\n",
                     {"dlinax=5000", "dlinay=50", "p0=0|100", "p1=200|0", "polosa0=500|0|20", "polosa1=0|450|20"},
                     {5000, 50, 0, 100, 200, 0, 500, 0, 20, 0, 450, 20}},
        SettingsCase{"LowThirtyTwoBitsOfBigNumbers",
                     "dlinax=4294967297\r\ndlinay=-2147483649\r\np0=9223372036854775807|-9223372036854775808\r\n",
                     {"dlinax=4294967297", "dlinay=-2147483649", "p0=9223372036854775807|-9223372036854775808",
                      "p1=200|0", "polosa0=500|0|20", "polosa1=0|450|20"},
                     {1, 2147483647, -1, 0, 200, 0, 500, 0, 20, 0, 450, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

// 99999999999999999999 exceeds the signed 64-bit range, so ReadGameSettings throws. Fields are set
// in order, so only dlinax, dlinay and p0.x are set before the throw; the rest keep -77.
TEST(ReadGameSettings, ConversionErrorLeavesLaterFieldsAsTheyWere) {
  const LineList list =
      NineLines({"dlinax=1", "dlinay=2", "p0=3|99999999999999999999", "p1=4|5", "polosa0=6|7|8", "polosa1=9|10|11"});
  GameSettings read = AllFields(-77);
  EXPECT_THROW(ReadGameSettings(list, read), ConversionError);
  EXPECT_EQ(FieldsOf(read), (Fields{1, 2, 3, -77, -77, -77, -77, -77, -77, -77, -77, -77}));
}

// A file that is there but cannot be read keeps its content; the run goes on
// with the defaults.
TEST(SettingsFile, FileLockedByAnotherProcessIsLeftUntouched) {
  TempFolder folder;
  const std::string path = SettingsPathFor(folder.Folder());
  WriteBytes(path, "dlinax=700\r\n");
  {
    // A child process holds the lock until this scope ends. NormaliseSettingsFile then fails, yet
    // it still fills the list with the defaults.
    test::LockHolder holder(path);
    ASSERT_TRUE(holder.holding());
    LineList list{"stale"};
    EXPECT_FALSE(NormaliseSettingsFile(list, path, kTitle));
    EXPECT_EQ(list, NineLines(kDefaultKeyLines));
  }
  // The file is read after the holder has gone, and it still holds only its original line.
  EXPECT_EQ(ReadBytes(path), "dlinax=700\r\n");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{kIniName});
}

// A folder at the settings path makes NormaliseSettingsFile fail. The list still gets the
// defaults, and the folder is neither removed nor replaced.
TEST(SettingsFile, FolderInPlaceOfTheFileIsLeftUntouched) {
  TempFolder folder;
  const std::string path = SettingsPathFor(folder.Folder());
  std::filesystem::create_directory(test::FsPath(path));

  LineList list;
  EXPECT_FALSE(NormaliseSettingsFile(list, path, kTitle));
  EXPECT_EQ(list, NineLines(kDefaultKeyLines));
  EXPECT_TRUE(std::filesystem::is_directory(test::FsPath(path)));
}

}  // namespace
}  // namespace zelt

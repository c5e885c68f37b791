// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/text_file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/cp1251.h"
#include "platform/os/os.h"
#include "tests/support/test_support.h"

namespace zelt {
namespace {

using namespace std::string_literals;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// --- Line breaks -----------------------------------------------------------

struct SplitCase {
  const char* name;
  std::string text;
  LineList lines;
};

class SplitLinesTest : public testing::TestWithParam<SplitCase> {};

// The same cases go through SplitLines and through a real file, so loading a file splits lines
// exactly as SplitLines does.
TEST_P(SplitLinesTest, SplitsTextAndLoadsFileAlike) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(SplitLines(c.text), c.lines);

  TempFolder folder;
  const std::string path = folder.Path("lines.txt");
  WriteBytes(path, c.text);
  // The "stale" entry shows that LoadTextFile replaces the list.
  LineList loaded{"stale"};
  ASSERT_TRUE(LoadTextFile(loaded, path));
  EXPECT_EQ(loaded, c.lines);

  // Saved back, the file holds each line ended by CR LF.
  ASSERT_TRUE(SaveTextFile(loaded, path));
  EXPECT_EQ(ReadBytes(path), JoinLines(c.lines));
}

// CR LF counts as one break, a lone CR or LF as one each, and LF CR as two. A final break adds no
// line. The first NUL ends the text. Other bytes are kept as they are. For example, "\n\n\r\r\n"
// is LF, LF, CR, then CR LF: four breaks, so four empty lines.
INSTANTIATE_TEST_SUITE_P(
    Breaks, SplitLinesTest,
    testing::Values(SplitCase{"EmptyText", "", {}}, SplitCase{"LetterWithoutBreak", "a", {"a"}},
                    SplitCase{"CrLf", "a\r\nb\r\n", {"a", "b"}}, SplitCase{"LoneCr", "a\rb", {"a", "b"}},
                    SplitCase{"LoneLf", "a\nb", {"a", "b"}}, SplitCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
                    SplitCase{"CrThenCrLf", "a\r\r\n", {"a", ""}}, SplitCase{"FinalBreakAddsNoLine", "a\n", {"a"}},
                    SplitCase{"OnlyABreak", "\r\n", {""}}, SplitCase{"EmptyLinesKept", "\n\n\r\r\n", {"", "", "", ""}},
                    SplitCase{"NulEndsText", "a\r\nb\0c\r\nd"s, {"a", "b"}}, SplitCase{"NulFirst", "\0a\r\n"s, {}},
                    SplitCase{"BytesKeptAsTheyAre", "\xC0\xFF\t \x98\r\n", {"\xC0\xFF\t \x98"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct JoinCase {
  const char* name;
  LineList lines;
  std::string text;
};

class JoinLinesTest : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinLinesTest, EndsEveryLineWithCrLf) { EXPECT_EQ(JoinLines(GetParam().lines), GetParam().text); }

// Every line gets a CR LF, the last one included, so an empty list gives "" and a list of one
// empty line gives "\r\n".
INSTANTIATE_TEST_SUITE_P(Breaks, JoinLinesTest,
                         testing::Values(JoinCase{"EmptyList", {}, ""}, JoinCase{"OneEmptyLine", {""}, "\r\n"},
                                         JoinCase{"LastLineToo", {"a", "b"}, "a\r\nb\r\n"},
                                         JoinCase{"EmptyLastLine", {"a", ""}, "a\r\n\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Loading ---------------------------------------------------------------

TEST(LoadTextFile, NulCutsOnlyTheRestOfItsChunk) {
  TempFolder folder;
  const std::string path = folder.Path("long.txt");
  std::string first = "head\r\n" + std::string(1000, 'x') + '\0' + "lost\r\nlost";
  // Padding to exactly kChunkSize makes "kept" start the second chunk.
  first.resize(kChunkSize, 'z');
  const std::string second = "kept\r\ntail";
  WriteBytes(path, first + second);

  LineList list;
  ASSERT_TRUE(LoadTextFile(list, path));
  EXPECT_EQ(list, (LineList{"head", std::string(1000, 'x') + "kept", "tail"}));
}

// An empty file is a successful load that gives no lines.
TEST(LoadTextFile, EmptyFileGivesEmptyList) {
  TempFolder folder;
  const std::string path = folder.Path("empty.txt");
  WriteBytes(path, "");
  LineList list{"stale"};
  EXPECT_TRUE(LoadTextFile(list, path));
  EXPECT_TRUE(list.empty());
}

// A missing file fails, and the list is still cleared.
TEST(LoadTextFile, MissingFileEmptiesListAndFails) {
  TempFolder folder;
  LineList list{"stale"};
  EXPECT_FALSE(LoadTextFile(list, folder.Path("missing.txt")));
  EXPECT_TRUE(list.empty());
}

// CR is the last byte of the first chunk and LF the first byte of the next; they still make one
// break, with no empty line between them.
TEST(LoadTextFile, CrLfAcrossChunksIsOneBreak) {
  TempFolder folder;
  const std::string path = folder.Path("long.txt");
  WriteBytes(path, std::string(kChunkSize - 1, 'x') + "\r\nnext");
  LineList list;
  ASSERT_TRUE(LoadTextFile(list, path));
  EXPECT_EQ(list, (LineList{std::string(kChunkSize - 1, 'x'), "next"}));
}

// --- Saving ----------------------------------------------------------------

TEST(SaveTextFile, WritesJoinedTextUpToItsFirstNul) {
  TempFolder folder;
  const std::string path = folder.Path("out.txt");
  WriteBytes(path, "a much longer old content\r\n");

  ASSERT_TRUE(SaveTextFile({"one", "t\0wo"s, "three"}, path));
  EXPECT_EQ(ReadBytes(path), "one\r\nt");
  ASSERT_TRUE(SaveTextFile({}, path));
  EXPECT_EQ(ReadBytes(path), "");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.txt"});
}

// Not on Windows, which has no limit on a file's size to make a write come up
// short as a full disk would; no test should fill a disk.
#ifndef _WIN32
TEST(SaveTextFile, FailedWriteLeavesOldFileWhole) {
  TempFolder folder;
  const std::string path = folder.Path("settings.ini");
  const std::string old = "old\r\ncontent\r\n";
  WriteBytes(path, old);

  // A file size limit below the new text makes every write come up short,
  // as a full disk would.
  const int status = test::RunInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4, 4};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    return SaveTextFile({std::string(100, 'n')}, path) ? 1 : 0;
  });
  EXPECT_EQ(status, 0) << "0: save failed, 1: save claimed success, 2: no limit";
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"settings.ini"});
}

// The old file is 7 bytes, so the 12-byte limit leaves room for only 5 of the 102 bytes of the new
// line. The file must not keep that fragment.
TEST(AppendTextLine, WriteCutShortLeavesFileAsItWas) {
  TempFolder folder;
  const std::string path = folder.Path("log.txt");
  const std::string old = "first\r\n";
  WriteBytes(path, old);

  const int status = test::RunInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{12, 12};  // room for a few bytes of the new line only
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    return AppendTextLine(path, std::string(100, 'n')) ? 1 : 0;
  });
  EXPECT_EQ(status, 0) << "0: append failed, 1: append claimed success, 2: no limit";
  EXPECT_EQ(ReadBytes(path), old);
}
#endif

// A file written where names ignore letter case may stand in other letters.
TEST(TextFile, FileInOtherLetterCaseIsReadAndUpdatedInPlace) {
  // The file exists only in lower case and is asked for with a capital letter. Load, append and
  // save must all reach it, and no second file may appear.
  TempFolder folder;
  const std::string onDisk = folder.Path("история.txt");
  const std::string asked = folder.Path("История.txt");
  WriteBytes(onDisk, "first\r\n");

  LineList lines;
  ASSERT_TRUE(LoadTextFile(lines, asked));
  EXPECT_EQ(lines, LineList{"first"});
  ASSERT_TRUE(AppendTextLine(asked, "second"));
  EXPECT_EQ(ReadBytes(onDisk), "first\r\nsecond\r\n");
  ASSERT_TRUE(SaveTextFile({"first", "second", "third"}, asked));

  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"история.txt"});
  EXPECT_EQ(ReadBytes(onDisk), "first\r\nsecond\r\nthird\r\n");
}

// A folder at the target with a file inside: the save fails, the inner file keeps its bytes, and
// no temporary file is left next to it.
TEST(SaveTextFile, TargetThatIsAFolderStaysAFolder) {
  TempFolder folder;
  const std::string path = folder.Path("taken");
  WriteBytes(folder.Path("other.txt"), "x");
  std::filesystem::create_directory(test::FsPath(path));
  WriteBytes(path + "/inner.txt", "inner");

  EXPECT_FALSE(SaveTextFile({"line"}, path));
  EXPECT_EQ(ReadBytes(path + "/inner.txt"), "inner");
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"other.txt", "taken"}));
}

// --- Another process holds the file -----------------------------------------

struct HeldCase {
  const char* name;
  test::LockHolder::Mode mode;
  bool loads;  // readers share the file
};

class TextFileHeldTest : public testing::TestWithParam<HeldCase> {};

// What conflicts with the holder is tried 300 times with a pause of 0 to 9 ms
// after each, then given up, and the file stays as it was.
TEST_P(TextFileHeldTest, ConflictsAreWaitedOutThenGivenUp) {
  const HeldCase& c = GetParam();
  TempFolder folder;
  const std::string path = folder.Path("held.txt");
  const std::string old = "first\r\nsecond\r\n";
  WriteBytes(path, old);

  LineList list{"unchanged"};
  {
    test::LockHolder holder(path, c.mode);
    ASSERT_TRUE(holder.holding());
    // Loading succeeds only when the holder is a reader.
    EXPECT_EQ(LoadTextFile(list, path), c.loads);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(SaveTextFile({"new"}, path));
    // The pauses add up to 1.35 s on average; below 0.3 s there were no 300.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    // The append gives up as well; afterwards the file keeps its old bytes and no other entry
    // appears.
    EXPECT_FALSE(AppendTextLine(path, "new"));
  }
  EXPECT_EQ(list, c.loads ? (LineList{"first", "second"}) : LineList{"unchanged"});
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"held.txt"});
}

INSTANTIATE_TEST_SUITE_P(Holders, TextFileHeldTest,
                         testing::Values(HeldCase{"WriterInAnotherProcess", test::LockHolder::Mode::kAppend, false},
                                         HeldCase{"ReaderInAnotherProcess", test::LockHolder::Mode::kRead, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Appending -------------------------------------------------------------

struct AppendCase {
  const char* name;
  std::optional<std::string> before;  // nullopt: no file
  std::string line;
  std::string after;
  bool readsAsRewrite = true;  // whether a load gives what load + add + save would
};

// The lines a whole rewrite (load, add the line, save) leaves in the file.
LineList RewrittenLines(const std::optional<std::string>& before, const std::string& line) {
  LineList lines = SplitLines(before.value_or(""));
  lines.push_back(line);
  return SplitLines(JoinLines(lines));
}

class AppendTextLineTest : public testing::TestWithParam<AppendCase> {};

// The file must end up with exactly the expected bytes. Where the load rules match a whole
// rewrite, loading it must also give the rewritten lines.
TEST_P(AppendTextLineTest, AddsLineWithoutRewriting) {
  const AppendCase& c = GetParam();
  TempFolder folder;
  const std::string path = folder.Path("log.txt");
  if (c.before) WriteBytes(path, *c.before);

  ASSERT_TRUE(AppendTextLine(path, c.line));
  EXPECT_EQ(ReadBytes(path), c.after);

  if (c.readsAsRewrite) {
    LineList loaded;
    ASSERT_TRUE(LoadTextFile(loaded, path));
    EXPECT_EQ(loaded, RewrittenLines(c.before, c.line));
  }
}

// A CR LF goes before the new line only when the file does not already end in CR or LF. The line
// is cut at its first NUL, and a line that is empty before its NUL adds nothing at all, not even a
// break. In "FileBytesAfterNulKept" the load drops everything after the file's NUL within that
// chunk, so it sees only "a" and cannot match a rewrite.
INSTANTIATE_TEST_SUITE_P(Appends, AppendTextLineTest,
                         testing::Values(AppendCase{"MissingFile", std::nullopt, "line", "line\r\n"},
                                         AppendCase{"EmptyFile", "", "line", "line\r\n"},
                                         AppendCase{"NoFinalBreak", "a", "line", "a\r\nline\r\n"},
                                         AppendCase{"AfterCrLf", "a\r\n", "line", "a\r\nline\r\n"},
                                         AppendCase{"AfterLoneCr", "a\r", "line", "a\rline\r\n"},
                                         AppendCase{"AfterLoneLf", "a\n", "line", "a\nline\r\n"},
                                         AppendCase{"EmptyLine", "a\r\n", "", "a\r\n\r\n"},
                                         AppendCase{"LfFirstAfterLoneCr", "a\r", "\nb", "a\r\n\nb\r\n"},
                                         AppendCase{"LineCutAtNul", "a\r\n", "li\0ne"s, "a\r\nli\r\n"},
                                         AppendCase{"LineOfNothingBeforeNul", "a", "\0x"s, "a"},
                                         AppendCase{"FileBytesAfterNulKept", "a\0b\r\n"s, "line", "a\0b\r\nline\r\n"s,
                                                    false},
                                         AppendCase{"FileBytesKeptAsTheyAre", "\xC0\n\r", "\xFF", "\xC0\n\r\xFF\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Keyed lines -----------------------------------------------------------

struct KeyCase {
  const char* name;
  LineList lines;
  std::string key;
  std::int32_t index;   // FindKeyLine
  std::string value;    // ReadKeyValue with the default "DEF"
  LineList afterWrite;  // WriteKeyValue(key, "new")
};

class KeyedLinesTest : public testing::TestWithParam<KeyCase> {};

// ComposeKeyLine must equal the key followed by what ReadKeyValue gives for the same default.
TEST_P(KeyedLinesTest, FindReadComposeWrite) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(FindKeyLine(c.lines, c.key), c.index);
  EXPECT_EQ(ReadKeyValue(c.lines, c.key, "DEF"), c.value);
  EXPECT_EQ(ComposeKeyLine(c.lines, c.key, "DEF"), c.key + c.value);
  LineList written = c.lines;
  WriteKeyValue(written, c.key, "new");
  EXPECT_EQ(written, c.afterWrite);
}

// The key may sit anywhere in a line, and the last line holding it wins. The value is everything
// after its first occurrence, untrimmed, as in "1p0=2". Case matters. A write replaces the whole
// matching line with key plus value, or appends a new line when no line matches.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyedLinesTest,
    testing::Values(
        KeyCase{"LastLineWins",
                {"dlinax=1", "x", "dlinax=2", "y"},
                "dlinax=",
                2,
                "2",
                {"dlinax=1", "x", "dlinax=new", "y"}},
        KeyCase{"KeyInsideAnotherLine", {"p0=1", "p1=5 p0=7|8"}, "p0=", 1, "7|8", {"p0=1", "p0=new"}},
        KeyCase{"KeyTwiceInALine", {"p0=1p0=2"}, "p0=", 0, "1p0=2", {"p0=new"}},
        KeyCase{"EmptyValueIsNoDefault", {"dlinax="}, "dlinax=", 0, "", {"dlinax=new"}},
        KeyCase{"MissingKeyTakesDefault", {"a", "b"}, "dlinax=", -1, "DEF", {"a", "b", "dlinax=new"}},
        KeyCase{"LetterCaseMatters", {"DLINAX=5"}, "dlinax=", -1, "DEF", {"DLINAX=5", "dlinax=new"}},
        KeyCase{"NothingTrimmed", {"dlinax = 5", "dlinax= 6 "}, "dlinax=", 1, " 6 ", {"dlinax = 5", "dlinax=new"}},
        KeyCase{"EmptyList", {}, "p1=", -1, "DEF", {"p1=new"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelt

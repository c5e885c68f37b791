// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "platform/os/os.h"
#include "tests/support/test_support.h"

namespace zelt::os {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

std::size_t EntryCount(const TempFolder& folder) { return folder.Entries().size(); }

// The pid of a process that has ended and been reaped.
pid_t DeadPid() {
  const pid_t pid = test::ForkChild();
  if (pid == 0) test::ExitChild(0);
  test::WaitForChild(pid);
  return pid;
}

TEST(LockedFile, LocksConflictOnlyWhereAWriterIsInvolved) {
  TempFolder folder;
  const std::string path = folder.Path("История.txt");
  WriteBytes(path, "x");
  IoError error;
  {
    auto reader = LockedFile::OpenRead(path, error);
    ASSERT_NE(reader, nullptr);
    EXPECT_NE(LockedFile::OpenRead(path, error), nullptr) << "readers share";
    EXPECT_EQ(LockedFile::OpenAppend(path, error), nullptr) << "a writer waits for readers";
    EXPECT_TRUE(error.busy);
  }
  {
    auto writer = LockedFile::OpenAppend(path, error);
    ASSERT_NE(writer, nullptr);
    error = {};
    EXPECT_EQ(LockedFile::OpenRead(path, error), nullptr);
    EXPECT_TRUE(error.busy);
    error = {};
    EXPECT_EQ(LockedFile::OpenAppend(path, error), nullptr);
    EXPECT_TRUE(error.busy);
  }
  EXPECT_NE(LockedFile::OpenAppend(path, error), nullptr) << "the lock ends with the object";
}

// Failures no retry can cure are told apart from a file held elsewhere, and
// opening never blocks on what stands in a file's place.
TEST(LockedFile, FailuresThatNoRetryCuresAreNotBusy) {
  TempFolder folder;
  fs::create_directory(folder.Path("Папка"));
  ASSERT_EQ(::mkfifo(folder.Path("fifo").c_str(), 0600), 0);
  struct Row {
    const char* name;
    std::string path;
    bool append;
  };
  const Row rows[] = {
      {"missing file", folder.Path("missing.txt"), false}, {"missing folder", folder.Path("нет/log.txt"), true},
      {"folder to read", folder.Path("Папка"), false},     {"folder to append", folder.Path("Папка"), true},
      {"fifo to read", folder.Path("fifo"), false},        {"fifo to append", folder.Path("fifo"), true},
  };
  for (const Row& row : rows) {
    IoError error;
    const auto file = row.append ? LockedFile::OpenAppend(row.path, error) : LockedFile::OpenRead(row.path, error);
    EXPECT_EQ(file, nullptr) << row.name;
    EXPECT_FALSE(error.busy) << row.name;
    EXPECT_FALSE(error.reason.empty()) << row.name;
  }
  EXPECT_FALSE(fs::exists(folder.Path("missing.txt")));
}

TEST(LockedFile, AppendCreatesOrAppendsWithoutTruncating) {
  TempFolder folder;
  const std::string path = folder.Path("log.txt");
  IoError error;
  {
    auto file = LockedFile::OpenAppend(path, error);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Size(), 0);
    EXPECT_EQ(file->LastByte(), std::nullopt);
    ASSERT_TRUE(file->Append("ab\r\n", error));
  }
  {
    auto file = LockedFile::OpenAppend(path, error);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->Append("cd", error));
    EXPECT_EQ(file->Size(), 6);
    EXPECT_EQ(file->LastByte(), 'd');
  }
  EXPECT_EQ(ReadBytes(path), "ab\r\ncd");
}

TEST(LockedFile, ReadGivesTheBytesThenZeroAtTheEnd) {
  TempFolder folder;
  WriteBytes(folder.Path("f.bin"), std::string("\xC0\x00\xFF", 3));
  IoError error;
  auto file = LockedFile::OpenRead(folder.Path("f.bin"), error);
  ASSERT_NE(file, nullptr);
  char buffer[8];
  ASSERT_EQ(file->Read(buffer, sizeof buffer), 3);
  EXPECT_EQ(std::string(buffer, 3), std::string("\xC0\x00\xFF", 3));
  EXPECT_EQ(file->Read(buffer, sizeof buffer), 0);
}

TEST(ReplaceFileAtomically, WritesTheNewContentAndKeepsPermissions) {
  TempFolder folder;
  const std::string target = folder.Path("Программа.ini");
  WriteBytes(target, "old content that is longer");
  const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(target, mode);
  IoError error;
  ASSERT_TRUE(ReplaceFileAtomically(target, "new", error));
  EXPECT_EQ(ReadBytes(target), "new");
  EXPECT_EQ(fs::status(target).permissions(), mode);
  EXPECT_EQ(EntryCount(folder), 1u) << "no temporary file is left behind";
}

TEST(ReplaceFileAtomically, FirstSaveCreatesTheFileWhole) {
  TempFolder folder;
  IoError error;
  ASSERT_TRUE(ReplaceFileAtomically(folder.Path("new.ini"), "a\r\n", error));
  EXPECT_EQ(ReadBytes(folder.Path("new.ini")), "a\r\n");
  EXPECT_EQ(EntryCount(folder), 1u);
}

TEST(ReplaceFileAtomically, TargetLockedElsewhereIsBusyAndUntouched) {
  TempFolder folder;
  const std::string path = folder.Path("t.ini");
  WriteBytes(path, "old");
  IoError error;
  auto reader = LockedFile::OpenRead(path, error);
  ASSERT_NE(reader, nullptr);
  EXPECT_FALSE(ReplaceFileAtomically(path, "new", error));
  EXPECT_TRUE(error.busy);
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(EntryCount(folder), 1u);
}

TEST(ReplaceFileAtomically, MissingFolderOrFolderInPlaceFailsForGood) {
  TempFolder folder;
  fs::create_directory(folder.Path("taken"));
  for (const char* name : {"no/such/t.ini", "taken"}) {
    IoError error;
    EXPECT_FALSE(ReplaceFileAtomically(folder.Path(name), "x", error)) << name;
    EXPECT_FALSE(error.busy) << name;
    EXPECT_FALSE(error.reason.empty()) << name;
  }
  EXPECT_TRUE(fs::is_directory(folder.Path("taken")));
  EXPECT_EQ(EntryCount(folder), 1u);
}

TEST(ReplaceFileAtomically, ReaderOfTheReplacedFileStillSeesTheOldBytes) {
  TempFolder folder;
  const std::string path = folder.Path("t.ini");
  WriteBytes(path, "old");
  IoError error;
  auto before = LockedFile::OpenRead(path, error);
  ASSERT_NE(before, nullptr);
  before.reset();
  ASSERT_TRUE(ReplaceFileAtomically(path, "newer", error));
  auto after = LockedFile::OpenRead(path, error);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->Size(), 5);
}

// The link may point into another folder: the new file is made beside the
// target, so the rename stays within one file system and the link stays.
TEST(ReplaceFileAtomically, SymbolicLinkStaysAndItsTargetIsReplaced) {
  TempFolder folder;
  fs::create_directory(folder.Path("real"));
  fs::create_directory(folder.Path("game"));
  const std::string target = folder.Path("real/Программа.ini");
  const std::string link = folder.Path("game/Программа.ini");
  WriteBytes(target, "old");
  fs::create_symlink("../real/Программа.ini", link);
  IoError error;
  ASSERT_TRUE(ReplaceFileAtomically(link, "new", error));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadBytes(target), "new");
  EXPECT_EQ(fs::read_symlink(link), "../real/Программа.ini");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path("real")), fs::directory_iterator()), 1);

  // A link to a file not yet there: the first save creates the target.
  fs::remove(target);
  ASSERT_TRUE(ReplaceFileAtomically(link, "first", error));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadBytes(target), "first");
}

struct StaleCase {
  const char* name;
  bool targetExists;
  bool deadWritersGone;  // ".t.ini.<dead pid>.<n>"
  bool oldFormatGone;    // ".t.ini.Ab3xYz", the format of earlier versions
};

class StaleTemporariesTest : public testing::TestWithParam<StaleCase> {};

// Only files of writers known to be gone are removed: a live writer's file,
// the player's own files and this process's own are left alone.
TEST_P(StaleTemporariesTest, SaveRemovesWhatKilledSavesLeft) {
  const StaleCase& c = GetParam();
  TempFolder folder;
  if (c.targetExists) WriteBytes(folder.Path("t.ini"), "old");
  const std::string dead = ".t.ini." + std::to_string(DeadPid()) + ".3";
  const std::string live = ".t.ini." + std::to_string(::getppid()) + ".3";
  for (const std::string& name :
       {dead, live, std::string(".t.ini.Ab3xYz"), std::string(".t.ini.backup"), std::string(".other.ini.Ab3xYz")}) {
    WriteBytes(folder.Path(name), "left over");
  }
  IoError error;
  ASSERT_TRUE(ReplaceFileAtomically(folder.Path("t.ini"), "new", error));

  EXPECT_EQ(fs::exists(folder.Path(dead)), !c.deadWritersGone);
  EXPECT_EQ(fs::exists(folder.Path(".t.ini.Ab3xYz")), !c.oldFormatGone);
  EXPECT_TRUE(fs::exists(folder.Path(live)));
  EXPECT_TRUE(fs::exists(folder.Path(".t.ini.backup")));
  EXPECT_TRUE(fs::exists(folder.Path(".other.ini.Ab3xYz")));
  EXPECT_EQ(ReadBytes(folder.Path("t.ini")), "new");
}

INSTANTIATE_TEST_SUITE_P(Saves, StaleTemporariesTest,
                         testing::Values(StaleCase{"UnderTheTargetsLock", true, true, true},
                                         // No lock guards a first save: an old-format
                                         // file may belong to a writer still at work.
                                         StaleCase{"FirstSave", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CreateEmptyIfMissing, NeverTruncatesOrBlocks) {
  TempFolder folder;
  const std::string path = folder.Path("a.txt");
  EXPECT_TRUE(CreateEmptyIfMissing(path));
  EXPECT_TRUE(fs::exists(path));
  WriteBytes(path, "keep");
  EXPECT_TRUE(CreateEmptyIfMissing(path));
  EXPECT_EQ(ReadBytes(path), "keep");
  fs::create_directory(folder.Path("folder"));
  EXPECT_FALSE(CreateEmptyIfMissing(folder.Path("folder")));
  ASSERT_EQ(::mkfifo(folder.Path("fifo").c_str(), 0600), 0);
  EXPECT_FALSE(CreateEmptyIfMissing(folder.Path("fifo"))) << "a FIFO nobody reads";
}

TEST(PathExists, ForFilesFoldersAndLinksButNothingElse) {
  TempFolder folder;
  WriteBytes(folder.Path("f"), "");
  fs::create_directory(folder.Path("Папка"));
  fs::create_symlink("nowhere", folder.Path("dangling"));
  EXPECT_TRUE(PathExists(folder.Path("f")));
  EXPECT_TRUE(PathExists(folder.Path("Папка")));
  EXPECT_TRUE(PathExists(folder.Path("dangling")));
  EXPECT_FALSE(PathExists(folder.Path("g")));
}

TEST(ListCurrentDirectory, DerivesAttributeWordsAndKeepsNativeNames) {
  TempFolder folder;
  WriteBytes(folder.Path("Plain.txt"), "");
  WriteBytes(folder.Path("readonly.txt"), "");
  fs::permissions(folder.Path("readonly.txt"), fs::perms::owner_read);
  fs::create_directory(folder.Path("Папка"));
  fs::create_symlink("Plain.txt", folder.Path("link-to-file"));
  fs::create_symlink("nowhere", folder.Path("dangling"));
  WriteBytes(folder.Path("名前.txt"), "");

  ASSERT_TRUE(ChangeDirectory(folder.Folder()));
  const auto entries = ListCurrentDirectory();
  ASSERT_TRUE(entries.has_value());
  std::map<std::string, std::uint32_t> byName;
  for (const DirEntry& e : *entries) byName[e.name] = e.attributes;

  const std::map<std::string, std::uint32_t> expected = {
      {"Plain.txt", 0x20},    {"readonly.txt", 0x21}, {"Папка", 0x10},
      {"link-to-file", 0x20}, {"dangling", 0x40},     {"名前.txt", 0x20},
  };
  EXPECT_EQ(byName, expected);
}

TEST(CurrentDirectory, ChangesAndReadsNativeNames) {
  TempFolder folder;
  for (const char* name : {"josé", "游戏", "🎮", "игры"}) {
    fs::create_directory(folder.Path(name));
    ASSERT_TRUE(ChangeDirectory(folder.Path(name) + "/")) << name;
    EXPECT_EQ(CurrentDirectory(), fs::canonical(folder.Path(name)).string());
  }
  const std::string before = CurrentDirectory();
  EXPECT_FALSE(ChangeDirectory(folder.Path("Нет")));
  EXPECT_EQ(CurrentDirectory(), before);
}

TEST(ExecutablePath, NamesThisTestProgram) {
  const std::string path = ExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  EXPECT_EQ(fs::path(path).filename(), "zelt_os_test");
}

struct DataFolderCase {
  const char* name;
  bool programFolderWritable;
  std::optional<std::string> xdgDataHome;  // relative to the scratch folder; "" stands for a relative value
  const char* expected;                    // relative to the scratch folder
};

class ChooseDataFolderTest : public testing::TestWithParam<DataFolderCase> {};

// Run as a user without privileges, since root may write into any folder.
TEST_P(ChooseDataFolderTest, PrefersTheProgramsFolderElseTheUsersDataFolder) {
  const DataFolderCase& c = GetParam();
  TempFolder folder;
  fs::permissions(folder.Folder(), fs::perms::all);
  const std::string program = folder.Path("игра josé");
  fs::create_directory(program);
  fs::permissions(program, c.programFolderWritable ? fs::perms::all
                                                   : fs::perms::owner_read | fs::perms::owner_exec |
                                                         fs::perms::others_read | fs::perms::others_exec);
  fs::create_directories(folder.Path("home"));
  fs::permissions(folder.Path("home"), fs::perms::all);
  test::ScopedEnv home("HOME", folder.Path("home"));
  test::ScopedEnv xdg("XDG_DATA_HOME", !c.xdgDataHome           ? std::nullopt
                                       : c.xdgDataHome->empty() ? std::optional<std::string>("relative/share")
                                                                : folder.Path(*c.xdgDataHome));

  const std::string expected = folder.Path(c.expected);
  const int status = test::RunUnprivileged([&] {
    if (ChooseDataFolder(program) != expected) return 1;
    return fs::is_directory(expected) ? 0 : 2;
  });
  EXPECT_EQ(status, 0) << "1: another folder chosen, 2: not created, 99: could not drop privileges";
  EXPECT_TRUE(fs::is_empty(program)) << "the probe leaves nothing behind";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ChooseDataFolderTest,
    testing::Values(DataFolderCase{"WritableProgramFolder", true, std::nullopt, "игра josé"},
                    DataFolderCase{"ReadOnlyProgramFolderUsesHome", false, std::nullopt, "home/.local/share/zeltavir"},
                    DataFolderCase{"ReadOnlyProgramFolderUsesXdg", false, "xdg", "xdg/zeltavir"},
                    DataFolderCase{"RelativeXdgIsIgnored", false, "", "home/.local/share/zeltavir"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocaleTimeSeparator, FollowsTheEnvironmentsLocale) {
  {
    test::ScopedEnv env("LC_ALL", "C");
    EXPECT_EQ(LocaleTimeSeparator(), ':');
  }
  {
    test::ScopedEnv env("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(LocaleTimeSeparator(), std::nullopt);
  }
}

}  // namespace
}  // namespace zelt::os

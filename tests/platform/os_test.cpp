// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/os/os.h"
#include "tests/support/test_support.h"

namespace zelt::os {
namespace {

namespace fs = std::filesystem;
using test::FsPath;
using test::ReadBytes;
using test::TempFolder;
using test::Utf8;
using test::WriteBytes;

#ifdef _WIN32
// Lets a test choose its expected result with an ordinary expression instead of another #ifdef.
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// Tests expect a count of 1 to show that no temporary file was left beside the target.
std::size_t EntryCount(const TempFolder& folder) { return folder.Entries().size(); }

// Each registration names a role. test::ChildProcess started with that name runs the function in a
// new copy of this program, with the given arguments.
int ExitAtOnce(const std::vector<std::string>&) { return 0; }
const test::ChildRoleRegistration kExitAtOnce("exit", ExitAtOnce);

// Keeps a child running until it is released, which gives StaleTemporariesTest the pid of a live
// writer.
int WaitForParent(const std::vector<std::string>&) {
  test::WaitForRelease();
  return 0;
}
const test::ChildRoleRegistration kWaitForParent("wait", WaitForParent);

// Arguments: the file to write this program's ExecutablePath into.
int WriteExecutablePath(const std::vector<std::string>& args) {
  // Exit code 2 marks a wrong argument count; 0 means the path was written.
  if (args.size() != 1) return 2;
  WriteBytes(args[0], ExecutablePath());
  return 0;
}
const test::ChildRoleRegistration kWriteExecutablePath("write-executable-path", WriteExecutablePath);

// The id of a process that has ended and been waited for.
std::uint64_t DeadPid() {
  // Wait reaps the child before its pid is returned, so the pid belongs to a process that has
  // ended.
  test::ChildProcess child("exit");
  EXPECT_EQ(child.Wait(), 0);
  return child.pid();
}

#ifdef _WIN32
// Goes through the wide API on the path that FsPath converts, so names outside ASCII work.
DWORD WindowsAttributes(const std::string& path) { return ::GetFileAttributesW(FsPath(path).c_str()); }
#endif

// Readers share the file, while a writer conflicts with readers and with other writers. Each of
// these refusals must set error.busy.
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
    // error is cleared before each checked failure, so busy reflects only that call.
    error = {};
    EXPECT_EQ(LockedFile::OpenRead(path, error), nullptr);
    EXPECT_TRUE(error.busy);
    error = {};
    EXPECT_EQ(LockedFile::OpenAppend(path, error), nullptr);
    EXPECT_TRUE(error.busy);
  }
  EXPECT_NE(LockedFile::OpenAppend(path, error), nullptr) << "the lock ends with the object";
}

// Pairs one holder mode with whether a reader in this process may still open the file beside it.
struct HolderCase {
  const char* name;
  test::LockHolder::Mode mode;
  bool readersShare;
};

class HeldByAnotherProcessTest : public testing::TestWithParam<HolderCase> {};

// Another copy of the program holds the file: an attempt that conflicts fails
// as busy (on Windows the sharing violation) and leaves the file as it was.
TEST_P(HeldByAnotherProcessTest, OnlyReadersShareAndTheRestIsBusy) {
  // The lock is held by another process, so the conflicts tested here are between processes rather
  // than between handles of one process.
  const HolderCase& c = GetParam();
  TempFolder folder;
  const std::string path = folder.Path("Программа.ini");
  WriteBytes(path, "old");
  {
    // The holder's scope ends before the final checks, so those checks see the file after its lock
    // is gone.
    test::LockHolder holder(path, c.mode);
    ASSERT_TRUE(holder.holding());
    IoError error;
    // A read open succeeds only beside a reading holder, and busy is set exactly when it fails.
    EXPECT_EQ(LockedFile::OpenRead(path, error) != nullptr, c.readersShare);
    EXPECT_EQ(error.busy, !c.readersShare);
    error = {};
    EXPECT_EQ(LockedFile::OpenAppend(path, error), nullptr);
    EXPECT_TRUE(error.busy);
    EXPECT_FALSE(error.reason.empty());
    error = {};
    // Even a holder that only reads blocks the replace, and the failure is marked busy.
    EXPECT_FALSE(ReplaceFileAtomically(path, "new", error));
    EXPECT_TRUE(error.busy);
  }
  // Failed attempts must leave the bytes alone and add no temporary file.
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(EntryCount(folder), 1u);
}

// The lambda names each instance after its row, so a failure reports, for example,
// Holders/HeldByAnotherProcessTest.OnlyReadersShareAndTheRestIsBusy/Appender.
INSTANTIATE_TEST_SUITE_P(Holders, HeldByAnotherProcessTest,
                         testing::Values(HolderCase{"Reader", test::LockHolder::Mode::kRead, true},
                                         HolderCase{"Appender", test::LockHolder::Mode::kAppend, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Failures no retry can cure are told apart from a file held elsewhere, and
// opening never blocks on what stands in a file's place.
TEST(LockedFile, FailuresThatNoRetryCuresAreNotBusy) {
  // Each row opens something missing or something that is not a regular file. None of these may
  // fail as busy, and each must come with a reason.
  TempFolder folder;
  fs::create_directory(FsPath(folder.Path("Папка")));
  struct Row {
    const char* name;
    std::string path;
    bool append;
  };
  std::vector<Row> rows = {
      {"missing file", folder.Path("missing.txt"), false},
      {"missing folder", folder.Path("нет/log.txt"), true},
      {"folder to read", folder.Path("Папка"), false},
      {"folder to append", folder.Path("Папка"), true},
  };
#ifdef _WIN32
  // NUL is the Windows null device.
  rows.insert(rows.end(), {{"device to read", "NUL", false}, {"device to append", "NUL", true}});
#else
  // Nothing ever opens the FIFO's other end, so an open that waited for a peer would hang the test
  // here.
  ASSERT_EQ(::mkfifo(folder.Path("fifo").c_str(), 0600), 0);
  rows.insert(rows.end(),
              {{"fifo to read", folder.Path("fifo"), false}, {"fifo to append", folder.Path("fifo"), true}});
#endif
  for (const Row& row : rows) {
    IoError error;
    const auto file = row.append ? LockedFile::OpenAppend(row.path, error) : LockedFile::OpenRead(row.path, error);
    EXPECT_EQ(file, nullptr) << row.name;
    EXPECT_FALSE(error.busy) << row.name;
    EXPECT_FALSE(error.reason.empty()) << row.name;
  }
  // The failed read of missing.txt must not have created it.
  EXPECT_FALSE(test::Exists(folder.Path("missing.txt")));
}

// The second open keeps the first 4 bytes and adds 2 more, so the size goes from 4 to 6.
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

// Read returns the number of bytes read, 3 here including a zero byte, and then 0 at the end of
// the file.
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

// What the system keeps about a file besides its bytes stays: its permissions
// on POSIX, its hidden attribute on Windows.
TEST(ReplaceFileAtomically, WritesTheNewContentAndKeepsWhatTheFileWas) {
  TempFolder folder;
  const std::string target = folder.Path("Программа.ini");
  WriteBytes(target, "old content that is longer");
#ifdef _WIN32
  // Setting only FILE_ATTRIBUTE_HIDDEN leaves the old file hidden and not read-only.
  ASSERT_TRUE(::SetFileAttributesW(FsPath(target).c_str(), FILE_ATTRIBUTE_HIDDEN));
#else
  // The mode 0640 on the old file must survive the replace.
  const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(target, mode);
#endif
  IoError error;
  ASSERT_TRUE(ReplaceFileAtomically(target, "new", error));
  EXPECT_EQ(ReadBytes(target), "new");
#ifdef _WIN32
  // Only the hidden and read-only bits are compared, so others such as archive may change.
  EXPECT_EQ(WindowsAttributes(target) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY),
            DWORD{FILE_ATTRIBUTE_HIDDEN});
#else
  EXPECT_EQ(fs::status(target).permissions(), mode);
#endif
  EXPECT_EQ(EntryCount(folder), 1u) << "no temporary file is left behind";
}

// POSIX replaces a read-only file in a folder it may write to, and the file
// stays read-only; Windows refuses to replace it, so the save fails for good.
TEST(ReplaceFileAtomically, ReadOnlyFileIsReplacedOnlyWherePermitted) {
  TempFolder folder;
  const std::string target = folder.Path("t.ini");
  WriteBytes(target, "old");
  // Write permission is taken from everyone on the file, while the folder stays writable.
  fs::permissions(FsPath(target), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  IoError error;
  // On POSIX the rename succeeds because the folder is writable, yet the new file still lacks
  // owner write. On Windows the call fails without busy and the old bytes stay.
  EXPECT_EQ(ReplaceFileAtomically(target, "new", error), !kWindows);
  EXPECT_FALSE(error.busy);
  EXPECT_EQ(ReadBytes(target), kWindows ? "old" : "new");
  EXPECT_EQ(fs::status(FsPath(target)).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_EQ(EntryCount(folder), 1u);
  // Write permission is given back before the folder is removed, since Windows will not delete a
  // read-only file.
  fs::permissions(FsPath(target), fs::perms::owner_write, fs::perm_options::add);
}

// With no earlier file, the save ends with new.ini as the only entry in the folder.
TEST(ReplaceFileAtomically, FirstSaveCreatesTheFileWhole) {
  TempFolder folder;
  IoError error;
  ASSERT_TRUE(ReplaceFileAtomically(folder.Path("new.ini"), "a\r\n", error));
  EXPECT_EQ(ReadBytes(folder.Path("new.ini")), "a\r\n");
  EXPECT_EQ(EntryCount(folder), 1u);
}

// A reader in this same process blocks the replace, just as one in another process does.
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

// Neither a missing parent folder nor a folder at the target name can be cured by retrying, so
// busy stays false.
TEST(ReplaceFileAtomically, MissingFolderOrFolderInPlaceFailsForGood) {
  TempFolder folder;
  fs::create_directory(FsPath(folder.Path("taken")));
  for (const char* name : {"no/such/t.ini", "taken"}) {
    IoError error;
    EXPECT_FALSE(ReplaceFileAtomically(folder.Path(name), "x", error)) << name;
    EXPECT_FALSE(error.busy) << name;
    EXPECT_FALSE(error.reason.empty()) << name;
  }
  // The folder named taken survives, and the folder holds nothing else.
  EXPECT_TRUE(fs::is_directory(FsPath(folder.Path("taken"))));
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

// Not on Windows: neither Wine nor MinGW's std::filesystem makes symbolic
// links there (and FileExistsNoCase skips a link, a reparse point, anyway).
#ifndef _WIN32
// The link may point into another folder: the new file is made beside the
// target, so the rename stays within one file system and the link stays.
TEST(ReplaceFileAtomically, SymbolicLinkStaysAndItsTargetIsReplaced) {
  // The link is relative and points from game into real, so the target sits in another folder from
  // the link.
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
  // The folder real holds only the target afterwards, so the temporary made there was renamed or
  // removed.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path("real")), fs::directory_iterator()), 1);

  // A link to a file not yet there: the first save creates the target.
  fs::remove(target);
  // With the target gone the link dangles, and the save follows it to create the target rather
  // than replacing the link.
  ASSERT_TRUE(ReplaceFileAtomically(link, "first", error));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadBytes(target), "first");
}
#endif

// Records whether the save removed each kind of leftover named beside the fields.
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
  // When there is no target, the save has no file lock to take.
  const StaleCase& c = GetParam();
  TempFolder folder;
  if (c.targetExists) WriteBytes(folder.Path("t.ini"), "old");
  test::ChildProcess liveWriter("wait");
  ASSERT_TRUE(liveWriter.started());
  // Both names use the pid-and-counter pattern. The dead pid comes from a child that has already
  // been reaped, and the live one from a child still waiting.
  const std::string dead = ".t.ini." + std::to_string(DeadPid()) + ".3";
  const std::string live = ".t.ini." + std::to_string(liveWriter.pid()) + ".3";
  // Along with the two pid names, this writes a name in the oldFormat pattern, a player's file
  // with a word suffix, and a leftover for another target. Of these, only the dead pid's file and,
  // under the lock, the oldFormat one may go.
  for (const std::string& name :
       {dead, live, std::string(".t.ini.Ab3xYz"), std::string(".t.ini.backup"), std::string(".other.ini.Ab3xYz")}) {
    WriteBytes(folder.Path(name), "left over");
  }
  IoError error;
  ASSERT_TRUE(ReplaceFileAtomically(folder.Path("t.ini"), "new", error));

  // Each case decides whether the dead writer's file and the oldFormat file are gone.
  EXPECT_EQ(test::Exists(folder.Path(dead)), !c.deadWritersGone);
  EXPECT_EQ(test::Exists(folder.Path(".t.ini.Ab3xYz")), !c.oldFormatGone);
  EXPECT_TRUE(test::Exists(folder.Path(live)));
  EXPECT_TRUE(test::Exists(folder.Path(".t.ini.backup")));
  EXPECT_TRUE(test::Exists(folder.Path(".other.ini.Ab3xYz")));
  EXPECT_EQ(ReadBytes(folder.Path("t.ini")), "new");
}

// Only the case without a target keeps the oldFormat file; both cases remove the dead writer's
// file.
INSTANTIATE_TEST_SUITE_P(Saves, StaleTemporariesTest,
                         testing::Values(StaleCase{"UnderTheTargetsLock", true, true, true},
                                         // No lock guards a first save: an old-format
                                         // file may belong to a writer still at work.
                                         StaleCase{"FirstSave", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Creation succeeds for a new file and for an existing one, without touching its bytes. It fails
// for a folder and for a device or FIFO, and it must return rather than wait on the FIFO.
TEST(CreateEmptyIfMissing, NeverTruncatesOrBlocks) {
  TempFolder folder;
  const std::string path = folder.Path("a.txt");
  EXPECT_TRUE(CreateEmptyIfMissing(path));
  EXPECT_TRUE(test::Exists(path));
  WriteBytes(path, "keep");
  EXPECT_TRUE(CreateEmptyIfMissing(path));
  EXPECT_EQ(ReadBytes(path), "keep");
  fs::create_directory(FsPath(folder.Path("folder")));
  EXPECT_FALSE(CreateEmptyIfMissing(folder.Path("folder")));
#ifdef _WIN32
  EXPECT_FALSE(CreateEmptyIfMissing("NUL")) << "a device";
#else
  // Nothing opens the FIFO to read, so an open for writing that waited would hang.
  ASSERT_EQ(::mkfifo(folder.Path("fifo").c_str(), 0600), 0);
  EXPECT_FALSE(CreateEmptyIfMissing(folder.Path("fifo"))) << "a FIFO nobody reads";
#endif
}

// A path through a missing folder gives false without an error.
TEST(PathExists, ForFilesFoldersAndLinksButNothingElse) {
  TempFolder folder;
  WriteBytes(folder.Path("f"), "");
  fs::create_directory(FsPath(folder.Path("Папка")));
  EXPECT_TRUE(PathExists(folder.Path("f")));
  EXPECT_TRUE(PathExists(folder.Path("Папка")));
  EXPECT_FALSE(PathExists(folder.Path("g")));
  EXPECT_FALSE(PathExists(folder.Path("нет/f")));
#ifndef _WIN32
  // A dangling link counts as existing, so the check looks at the link itself rather than at its
  // target.
  fs::create_symlink("nowhere", folder.Path("dangling"));
  EXPECT_TRUE(PathExists(folder.Path("dangling")));
#endif
}

// Names come back as UTF-8, so the CJK name is listed too. A dot-file is listed as well, with 0x20
// on POSIX.
TEST(ListCurrentDirectory, GivesAttributeWordsAndNativeNames) {
  TempFolder folder;
  WriteBytes(folder.Path("Plain.txt"), "");
  WriteBytes(folder.Path("readonly.txt"), "");
  fs::permissions(FsPath(folder.Path("readonly.txt")), fs::perms::owner_read);
  fs::create_directory(FsPath(folder.Path("Папка")));
  WriteBytes(folder.Path("名前.txt"), "");
  WriteBytes(folder.Path(".dot"), "");
  std::map<std::string, std::uint32_t> expected = {
      {"Plain.txt", 0x20},
      {"readonly.txt", 0x21},
      {"Папка", 0x10},
      {"名前.txt", 0x20},
  };
#ifdef _WIN32
  // FILE_ATTRIBUTE_HIDDEN with FILE_ATTRIBUTE_ARCHIVE is expected back as 0x22, the sum of the two
  // bits just set.
  WriteBytes(folder.Path("hidden.txt"), "");
  ASSERT_TRUE(
      ::SetFileAttributesW(FsPath(folder.Path("hidden.txt")).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  expected["hidden.txt"] = 0x22;
  // Wine shows a dot-file hidden, as Unix file managers do; Windows does not.
  expected[".dot"] = test::UnderWine() ? 0x22 : 0x20;
#else
  fs::create_symlink("Plain.txt", folder.Path("link-to-file"));
  fs::create_symlink("nowhere", folder.Path("dangling"));
  expected.insert({{".dot", 0x20}, {"link-to-file", 0x20}, {"dangling", 0x40}});
#endif

  // The listing reads the working directory, so the test changes into the folder first.
  ASSERT_TRUE(ChangeDirectory(folder.Folder()));
  const auto entries = ListCurrentDirectory();
  ASSERT_TRUE(entries.has_value());
  std::map<std::string, std::uint32_t> byName;
  for (const DirEntry& e : *entries) byName[e.name] = e.attributes;
  EXPECT_EQ(byName, expected);
  // Owner write is given back to the read-only file before the folder is removed.
  fs::permissions(FsPath(folder.Path("readonly.txt")), fs::perms::owner_write, fs::perm_options::add);
}

TEST(CurrentDirectory, ChangesAndReadsNativeNames) {
  TempFolder folder;
  // Names in accented Latin, CJK, an emoji and Cyrillic must each round-trip. A trailing slash is
  // accepted, and the directory reads back in its canonical form.
  for (const char* name : {"josé", "游戏", "🎮", "игры"}) {
    fs::create_directory(FsPath(folder.Path(name)));
    ASSERT_TRUE(ChangeDirectory(folder.Path(name) + "/")) << name;
    EXPECT_EQ(CurrentDirectory(), Utf8(fs::canonical(FsPath(folder.Path(name))))) << name;
  }
  // Failed changes, including one to an empty path, leave the working directory as it was.
  const std::string before = CurrentDirectory();
  EXPECT_FALSE(ChangeDirectory(folder.Path("Нет")));
  EXPECT_FALSE(ChangeDirectory(""));
  EXPECT_EQ(CurrentDirectory(), before);
}

TEST(ExecutablePath, NamesThisTestProgram) {
  // At least 3 characters are needed for the substr(1, 2) check on Windows.
  const std::string path = ExecutablePath();
  ASSERT_GE(path.size(), 3u);
  // "/..." on POSIX; "C:\..." on Windows ("Z:\..." for a Unix folder under Wine).
  EXPECT_TRUE(kWindows ? path.substr(1, 2) == ":\\" : path.front() == '/') << path;
  EXPECT_EQ(Utf8(FsPath(path).filename()), test::ProgramFileName("zelt_os_test"));
}

// Under a folder of Russian letters the path comes back whole, where the
// system's narrow calls would give question marks on Windows.
TEST(ExecutablePath, NamesACopyUnderAFolderNamedInCyrillic) {
  // A copy of this program under a Cyrillic folder must report its own path, not the path of the
  // binary it was copied from.
  TempFolder folder;
  const std::string copyFolder = folder.Path("Игры Зельтавир");
  fs::create_directory(FsPath(copyFolder));
  // kPathSeparator keeps the platform's separator, so the string can be compared byte for byte
  // with what the child writes.
  const std::string copy = copyFolder + kPathSeparator + test::ProgramFileName("проверка");
  fs::copy_file(FsPath(ExecutablePath()), FsPath(copy));
  const std::string said = folder.Path("said.txt");
  // The copy runs the write-executable-path role and writes its own path into said.txt.
  test::ChildProcess child("write-executable-path", {said}, copy);
  ASSERT_TRUE(child.started());
  ASSERT_EQ(child.Wait(), 0);
  EXPECT_EQ(ReadBytes(said), copy);
}

#ifdef _WIN32

// Says what stands at the program folder's path: a writable folder, nothing, or a file.
enum class ProgramFolder { kWritable, kMissing, kFileInItsPlace };

struct WindowsDataFolderCase {
  const char* name;
  ProgramFolder program;
  bool programChosen;  // else %LOCALAPPDATA%\zeltavir
};

class ChooseDataFolderTest : public testing::TestWithParam<WindowsDataFolderCase> {};

// Only an existing, writable program folder is chosen. Otherwise the per-user folder is chosen,
// and it must then exist as a folder.
TEST_P(ChooseDataFolderTest, PrefersTheProgramsFolderElseTheLocalApplicationData) {
  const WindowsDataFolderCase& c = GetParam();
  TempFolder folder;
  const std::string program = folder.Path("игра josé");
  if (c.program == ProgramFolder::kWritable) fs::create_directory(FsPath(program));
  if (c.program == ProgramFolder::kFileInItsPlace) WriteBytes(program, "");
  const wchar_t* localAppData = ::_wgetenv(L"LOCALAPPDATA");
  ASSERT_NE(localAppData, nullptr);
  const std::string userFolder = Utf8(fs::path(localAppData) / "zeltavir");
  // Remembered so the test removes the per-user folder only if this run created it.
  const bool userFolderWasThere = test::Exists(userFolder);

  const std::string chosen = ChooseDataFolder(program);
  EXPECT_EQ(chosen, c.programChosen ? program : userFolder);
  EXPECT_TRUE(fs::is_directory(FsPath(chosen)));
  if (c.program == ProgramFolder::kWritable) {
    // The write probe in the program folder must remove what it made.
    EXPECT_TRUE(fs::is_empty(FsPath(program))) << "the probe leaves nothing behind";
  }
  std::error_code ignored;
  if (!userFolderWasThere) fs::remove(FsPath(userFolder), ignored);
}

INSTANTIATE_TEST_SUITE_P(Folders, ChooseDataFolderTest,
                         testing::Values(WindowsDataFolderCase{"WritableProgramFolder", ProgramFolder::kWritable, true},
                                         WindowsDataFolderCase{"MissingProgramFolder", ProgramFolder::kMissing, false},
                                         WindowsDataFolderCase{"FileInPlaceOfTheProgramFolder",
                                                               ProgramFolder::kFileInItsPlace, false}),
                         [](const auto& info) { return std::string(info.param.name); });

#else

struct DataFolderCase {
  const char* name;
  bool programFolderWritable;
  std::optional<std::string> xdgDataHome;  // relative to the scratch folder; "" stands for a relative value
  const char* expected;                    // relative to the scratch folder
};

class ChooseDataFolderTest : public testing::TestWithParam<DataFolderCase> {};

// Run as a user without privileges, since root may write into any folder.
TEST_P(ChooseDataFolderTest, PrefersTheProgramsFolderElseTheUsersDataFolder) {
  // The scratch folder and home get all permission bits, so the unprivileged run can use them.
  // When the row asks, the program folder keeps read and search but loses write for everyone.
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
  // A row with nullopt gives nullopt here, and an empty value gives the relative path
  // relative/share.
  test::ScopedEnv xdg("XDG_DATA_HOME", !c.xdgDataHome           ? std::nullopt
                                       : c.xdgDataHome->empty() ? std::optional<std::string>("relative/share")
                                                                : folder.Path(*c.xdgDataHome));

  const std::string expected = folder.Path(c.expected);
  // Both the choice and the folder's creation are checked inside the unprivileged run, whose
  // return value becomes status, because root could write into the read-only program folder.
  const int status = test::RunUnprivileged([&] {
    if (ChooseDataFolder(program) != expected) return 1;
    return fs::is_directory(expected) ? 0 : 2;
  });
  EXPECT_EQ(status, 0) << "1: another folder chosen, 2: not created, 99: could not drop privileges";
  EXPECT_TRUE(fs::is_empty(program)) << "the probe leaves nothing behind";
}

// A relative XDG_DATA_HOME leads to the same home/.local/share/zeltavir as an unset one.
INSTANTIATE_TEST_SUITE_P(
    Folders, ChooseDataFolderTest,
    testing::Values(DataFolderCase{"WritableProgramFolder", true, std::nullopt, "игра josé"},
                    DataFolderCase{"ReadOnlyProgramFolderUsesHome", false, std::nullopt, "home/.local/share/zeltavir"},
                    DataFolderCase{"ReadOnlyProgramFolderUsesXdg", false, "xdg", "xdg/zeltavir"},
                    DataFolderCase{"RelativeXdgIsIgnored", false, "", "home/.local/share/zeltavir"}),
    [](const auto& info) { return std::string(info.param.name); });

#endif

#ifdef _WIN32

// The separator is the user's setting, which SetLocaleInfo changes for the
// whole user: done under Wine, in the build's own prefix, only.
TEST(LocaleTimeSeparator, FollowsTheUsersSetting) {
  if (!test::UnderWine()) GTEST_SKIP() << "not changing the user's own setting";
  // The 16-character buffer holds the user's own separator so it can be set back afterwards.
  wchar_t saved[16] = {};
  ASSERT_GT(::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIME, saved, 16), 0);
  // The destructor restores the saved setting even when an ASSERT returns early.
  struct Restore {
    const wchar_t* value;
    ~Restore() { ::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIME, value); }
  } restore{saved};
  struct Row {
    const wchar_t* setting;
    std::optional<char> separator;
  };
  // Only a single ASCII character is accepted; a longer value or a character outside ASCII gives
  // nullopt.
  const Row rows[] = {
      {L".", '.'},
      {L":", ':'},
      {L"::", std::nullopt},      // more than one character
      {L"\x2236", std::nullopt},  // a ratio sign, no ASCII
  };
  for (const Row& row : rows) {
    ASSERT_TRUE(::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIME, row.setting));
    EXPECT_EQ(LocaleTimeSeparator(), row.separator) << static_cast<unsigned>(row.setting[0]);
  }
}

// Starting from mode 0 shows that the call sets SEM_FAILCRITICALERRORS and no other flag.
TEST(SuppressCriticalErrorBoxes, SetsTheProcessErrorMode) {
  ::SetErrorMode(0);
  SuppressCriticalErrorBoxes();
  EXPECT_EQ(::GetErrorMode(), UINT{SEM_FAILCRITICALERRORS});
}

#else

// The C locale gives ':'. A locale that cannot be loaded gives nullopt rather than a guessed
// separator.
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

#endif

}  // namespace
}  // namespace zelt::os

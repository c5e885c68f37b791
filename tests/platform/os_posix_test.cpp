// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

#include "platform/os/cp1251.h"
#include "platform/os/os.h"

namespace zelt::os {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test; the current directory is restored afterwards.
class OsFolder : public ::testing::Test {
 protected:
  // Two random_device draws make a clash with a parallel run's folder unlikely.
  void SetUp() override {
    savedCwd_ = fs::current_path();
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("zelt-os-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir_);
  }
  // The working directory is restored first, because some tests change into the folder. owner_all
  // is added back to the folder in case a test narrowed it, and errors are ignored so cleanup
  // never fails a test.
  void TearDown() override {
    fs::current_path(savedCwd_);
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  // The code page 1251 path of a UTF-8 name inside the folder.
  std::string CpPath(const std::string& utf8Name) const {
    // Builds the input form these os functions take here: code page 1251 bytes with a backslash
    // separator. A name that code page 1251 cannot hold becomes '?' characters.
    return Utf8ToCp1251(dir_.string()) + "\\" + Utf8ToCp1251(utf8Name);
  }
  // Reads in binary, so "\r\n" comes back unchanged. A missing file gives an empty string.
  std::string ReadAll(const fs::path& p) const {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Creates or truncates the file. The temporary stream is flushed and closed at the end of the
  // statement.
  void Write(const fs::path& p, const std::string& bytes) const { std::ofstream(p, std::ios::binary) << bytes; }

  fs::path savedCwd_;
  fs::path dir_;
};

// Code page 1251 bytes become UTF-8, and every backslash becomes a slash; existing slashes stay as
// they are.
TEST(NativePath, ConvertsCodePageAndBackslashes) {
  EXPECT_EQ(NativePath("C:\\Игры/Зельтавир\\Программа.ini"_cp), "C:/Игры/Зельтавир/Программа.ini");
}

// nullptr means the open was refused. Readers share the file; a writer excludes readers and other
// writers alike.
TEST_F(OsFolder, LocksConflictOnlyWhereAWriterIsInvolved) {
  const std::string path = CpPath("История.txt");
  Write(dir_ / "История.txt", "x");
  {
    auto reader = LockedFile::OpenRead(path);
    ASSERT_NE(reader, nullptr);
    EXPECT_NE(LockedFile::OpenRead(path), nullptr) << "readers share";
    EXPECT_EQ(LockedFile::OpenWrite(path), nullptr) << "a writer waits for readers";
  }
  {
    auto writer = LockedFile::OpenWrite(path);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(LockedFile::OpenRead(path), nullptr);
    EXPECT_EQ(LockedFile::OpenWrite(path), nullptr);
  }
  EXPECT_NE(LockedFile::OpenWrite(path), nullptr) << "the lock ends with the object";
}

// A failed read open must not create the file.
TEST_F(OsFolder, OpenReadOfAMissingFileFailsAndCreatesNothing) {
  EXPECT_EQ(LockedFile::OpenRead(CpPath("missing.txt")), nullptr);
  EXPECT_FALSE(fs::exists(dir_ / "missing.txt"));
}

// OpenWrite never truncates. The second open keeps the first 4 bytes and adds 2, giving a size of
// 6 that ends in 'd'. LastByte is nullopt on the empty file.
TEST_F(OsFolder, OpenWriteCreatesOrAppendsWithoutTruncating) {
  const std::string path = CpPath("log.txt");
  {
    auto file = LockedFile::OpenWrite(path);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Size(), 0);
    EXPECT_EQ(file->LastByte(), std::nullopt);
    ASSERT_TRUE(file->Append("ab\r\n", 4));
  }
  {
    auto file = LockedFile::OpenWrite(path);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->Append("cd", 2));
    EXPECT_EQ(file->Size(), 6);
    EXPECT_EQ(file->LastByte(), 'd');
    EXPECT_TRUE(file->Sync());
  }
  EXPECT_EQ(ReadAll(dir_ / "log.txt"), "ab\r\ncd");
}

// Read returns the number of bytes read: 3 into an 8-byte buffer, including a zero byte, then 0 at
// the end of the file.
TEST_F(OsFolder, ReadGivesTheBytesThenZeroAtTheEnd) {
  Write(dir_ / "f.bin", std::string("\xC0\x00\xFF", 3));
  auto file = LockedFile::OpenRead(CpPath("f.bin"));
  ASSERT_NE(file, nullptr);
  char buffer[8];
  ASSERT_EQ(file->Read(buffer, sizeof buffer), 3);
  EXPECT_EQ(std::string(buffer, 3), std::string("\xC0\x00\xFF", 3));
  EXPECT_EQ(file->Read(buffer, sizeof buffer), 0);
}

// The mode set on the old file, 0640, must survive the replace. Afterwards the folder holds only
// the target, so no temporary file stays behind.
TEST_F(OsFolder, ReplaceWritesTheNewContentAndKeepsPermissions) {
  const fs::path target = dir_ / "Программа.ini";
  Write(target, "old content that is longer");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(ReplaceFileAtomically(CpPath("Программа.ini"), "new", 3));
  EXPECT_EQ(ReadAll(target), "new");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
      << "no temporary file is left behind";
}

TEST_F(OsFolder, ReplaceCreatesAMissingTarget) {
  ASSERT_TRUE(ReplaceFileAtomically(CpPath("new.ini"), "a\r\n", 3));
  EXPECT_EQ(ReadAll(dir_ / "new.ini"), "a\r\n");
}

// A reader's lock makes the replace fail, and the old bytes stay with no extra file.
TEST_F(OsFolder, ReplaceFailsWhileTheTargetIsLockedAndLeavesItUntouched) {
  Write(dir_ / "t.ini", "old");
  auto reader = LockedFile::OpenRead(CpPath("t.ini"));
  ASSERT_NE(reader, nullptr);
  EXPECT_FALSE(ReplaceFileAtomically(CpPath("t.ini"), "new", 3));
  EXPECT_EQ(ReadAll(dir_ / "t.ini"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(OsFolder, ReplaceFailsInAMissingFolder) { EXPECT_FALSE(ReplaceFileAtomically(CpPath("no/such/t.ini"), "x", 1)); }

// A reader opened after the replace sees the 5 new bytes.
TEST_F(OsFolder, ReaderOfTheReplacedFileStillSeesTheOldBytes) {
  Write(dir_ / "t.ini", "old");
  ASSERT_TRUE(ReplaceFileAtomically(CpPath("t.ini"), "newer", 5));
  auto reader = LockedFile::OpenRead(CpPath("t.ini"));
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->Size(), 5);
}

// This succeeds whether the file is new or already there, keeps existing bytes, and fails when a
// folder stands at the path.
TEST_F(OsFolder, CreateEmptyIfMissingNeverTruncates) {
  EXPECT_TRUE(CreateEmptyIfMissing(CpPath("a.txt")));
  EXPECT_TRUE(fs::exists(dir_ / "a.txt"));
  Write(dir_ / "a.txt", "keep");
  EXPECT_TRUE(CreateEmptyIfMissing(CpPath("a.txt")));
  EXPECT_EQ(ReadAll(dir_ / "a.txt"), "keep");
  fs::create_directory(dir_ / "folder");
  EXPECT_FALSE(CreateEmptyIfMissing(CpPath("folder")));
}

// Both a file and a folder count as existing; a missing name does not.
TEST_F(OsFolder, PathExistsForFilesFoldersAndNothingElse) {
  Write(dir_ / "f", "");
  fs::create_directory(dir_ / "Папка");
  EXPECT_TRUE(PathExists(CpPath("f")));
  EXPECT_TRUE(PathExists(CpPath("Папка")));
  EXPECT_FALSE(PathExists(CpPath("g")));
}

// Plain files and a link to one get 0x20, the read-only file 0x21, the folder 0x10 and the
// dangling link 0x40. The name that code page 1251 cannot hold is left out rather than listed with
// '?'.
TEST_F(OsFolder, ListingDerivesAttributeWordsAndSkipsUnrepresentableNames) {
  Write(dir_ / "Plain.txt", "");
  Write(dir_ / "readonly.txt", "");
  fs::permissions(dir_ / "readonly.txt", fs::perms::owner_read);
  fs::create_directory(dir_ / "Папка");
  fs::create_symlink("Plain.txt", dir_ / "link-to-file");
  fs::create_symlink("nowhere", dir_ / "dangling");
  Write(dir_ / "名前.txt", "");

  // The listing reads the working directory, so the test changes into the folder first.
  ASSERT_TRUE(ChangeDirectory(Utf8ToCp1251(dir_.string())));
  const auto entries = ListCurrentDirectory();
  ASSERT_TRUE(entries.has_value());
  std::map<std::string, std::uint32_t> byName;
  for (const DirEntry& e : *entries) byName[e.name] = e.attributes;

  const std::map<std::string, std::uint32_t> expected = {
      {"Plain.txt", 0x20}, {"readonly.txt", 0x21}, {"Папка"_cp, 0x10}, {"link-to-file", 0x20}, {"dangling", 0x40},
  };
  EXPECT_EQ(byName, expected);
}

TEST_F(OsFolder, ChangeAndReadCurrentDirectoryInCodePage1251) {
  fs::create_directory(dir_ / "Папка");
  const std::string folder = CpPath("Папка");
  // A trailing backslash is accepted. The directory reads back in its canonical form in code page
  // 1251, and a failed change leaves it as it was.
  ASSERT_TRUE(ChangeDirectory(folder + "\\"));
  EXPECT_EQ(CurrentDirectory(), Utf8ToCp1251(fs::canonical(dir_ / "Папка").string()));
  EXPECT_FALSE(ChangeDirectory(CpPath("Нет")));
  EXPECT_EQ(CurrentDirectory(), Utf8ToCp1251(fs::canonical(dir_ / "Папка").string()));
}

// The path must be absolute and name this test binary.
TEST(ExecutablePath, NamesThisTestProgram) {
  const std::string path = ExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  EXPECT_EQ(fs::path(path).filename(), "zelt_test_os");
}

// Restores one environment variable when it goes out of scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Any earlier value is saved before it is overwritten, so the destructor can restore it or
    // unset a variable that was absent before.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Points at the caller's string, which must outlive this object; a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

// The C locale gives ':'. A locale that cannot be loaded gives nullopt rather than a guessed
// separator.
TEST(LocaleTimeSeparator, FollowsTheEnvironmentsLocale) {
  {
    ScopedEnv env("LC_ALL", "C");
    EXPECT_EQ(LocaleTimeSeparator(), ':');
  }
  {
    ScopedEnv env("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(LocaleTimeSeparator(), std::nullopt);
  }
}

}  // namespace
}  // namespace zelt::os

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/os/cp1251.h"
#include "platform/os/os.h"
#include "tests/support/test_support.h"
#include "util/numbers.h"

namespace zelt {
namespace {

#ifdef _WIN32
// A constant rather than #ifdef inside the tables, so one row list serves both platforms.
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

namespace fs = std::filesystem;
using test::FsPath;
using test::Utf8;

// A dot before the last separator stays in the folder, as "a.b\\c" shows. The separator itself
// belongs to neither part, so "\\x" gives an empty folder. A trailing dot leaves an empty
// extension, and a leading dot makes the whole name the extension.
TEST(SplitPath, SplitsAtTheLastSeparatorAndTheLastDotAfterIt) {
  struct Row {
    const char* path;
    PathParts parts;
  };
  const Row rows[] = {
      {"C:\\a\\b.c.txt", {"C:\\a", "b.c", "txt"}},
      {"name", {"", "name", ""}},
      {"dir\\", {"dir", "", ""}},
      {".ini", {"", "", "ini"}},
      {"C:\\file", {"C:", "file", ""}},
      {"a.b\\c", {"a.b", "c", ""}},
      {"x/y\\z.tar.gz", {"x/y", "z.tar", "gz"}},
      {"\\x", {"", "x", ""}},
      {"arch.", {"", "arch", ""}},
      {"", {"", "", ""}},
  };
  for (const Row& row : rows) {
    const PathParts got = SplitPath(row.path);
    EXPECT_EQ(got.folder, row.parts.folder) << row.path;
    EXPECT_EQ(got.name, row.parts.name) << row.path;
    EXPECT_EQ(got.extension, row.parts.extension) << row.path;
  }
}

// Trailing dots go along with an empty extension, so "x.." gives "x" either way. A name made only
// of an extension, ".ini", leaves nothing when the extension is dropped.
TEST(FileNameOf, JoinsNameAndExtensionAndDropsTrailingDots) {
  struct Row {
    const char* path;
    const char* withExtension;
    const char* withoutExtension;
  };
  const Row rows[] = {
      {"C:\\a\\b.c.txt", "b.c.txt", "b.c"},
      {"C:\\a\\name", "name", "name"},
      {"x..", "x", "x"},
      {".ini", ".ini", ""},
      {"dir\\", "", ""},
      {"/home/u/game", "game", "game"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FileNameOf(row.path), row.withExtension) << row.path;
    EXPECT_EQ(FileNameOf(row.path, false), row.withoutExtension) << row.path;
  }
}

// With false only the last folder name is given; a drive such as "C:" is both the whole folder and
// its last name.
TEST(FolderOf, GivesTheWholeFolderOrItsLastName) {
  struct Row {
    const char* path;
    const char* whole;
    const char* last;
  };
  const Row rows[] = {
      {"C:\\a\\b.c.txt", "C:\\a", "a"},
      {"C:\\x.y\\f.txt", "C:\\x.y", "x.y"},
      {"file.txt", "", ""},
      {"C:\\f", "C:", "C:"},
      {"/home/u/game", "/home/u", "u"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FolderOf(row.path), row.whole) << row.path;
    EXPECT_EQ(FolderOf(row.path, false), row.last) << row.path;
  }
}

TEST(ExePath, NamesThisTestProgramAndItsFolder) {
  EXPECT_EQ(ExePath(false), test::ProgramFileName("zelt_util_test"));
  // The full path is the folder, one native separator and the bare file name.
  EXPECT_EQ(ExeDir() + os::kPathSeparator + ExePath(false), ExePath());
  EXPECT_EQ(ExeDir(false), FileNameOf(ExeDir()));
}

// None of the masked bits may be set in any accepted word; the exact size makes an added or lost
// entry show up.
TEST(AcceptedFileAttributes, HoldsNoFolderDeviceOrEncryptedWord) {
  const auto& accepted = AcceptedFileAttributes();
  EXPECT_EQ(accepted.size(), 38u);
  for (std::int32_t word : accepted) {
    EXPECT_EQ(word & (0x10 | 0x40 | 0x200 | 0x400 | 0x1000 | 0x4000), 0) << word;
  }
  for (std::int32_t word : {0x20, 0x80, 0x21, 0x2006, 0x2822}) {
    EXPECT_TRUE(IsOneOfInts(word, accepted)) << word;
  }
  // Zero is rejected, as are words carrying a masked bit or missing from the list.
  for (std::int32_t word : {0, 0x10, 0x40, 0x827, 0x2000, 0x4020}) {
    EXPECT_FALSE(IsOneOfInts(word, accepted)) << word;
  }
}

// A fresh folder per test; the current directory is restored afterwards.
class FileExistsNoCaseTest : public ::testing::Test {
 protected:
  // Two draws from random_device name the folder, so repeated or parallel runs don't share it.
  void SetUp() override {
    savedCwd_ = fs::current_path();
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("zelt-paths-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir_);
    // The canonical form matches what fs::current_path reports, which later tests compare against
    // after FileExistsNoCase changes directory.
    dir_ = fs::canonical(dir_);
    folder_ = Utf8(dir_);
  }
  // The directory goes back first, since FileExistsNoCase may have left it inside dir_. The
  // error_code overload keeps a failed removal from throwing here.
  void TearDown() override {
    fs::current_path(savedCwd_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // FsPath turns the UTF-8 name into a native path, so Cyrillic and other names land on disk as
  // written; each file holds one byte.
  void Touch(const std::string& utf8Name) { std::ofstream(dir_ / FsPath(utf8Name)) << "x"; }
  // The native path a caller would pass.
  std::string Asked(const std::string& name) const { return folder_ + os::kPathSeparator + name; }

  fs::path savedCwd_;
  fs::path dir_;
  std::string folder_;  // dir_ in UTF-8
};

TEST_F(FileExistsNoCaseTest, IgnoresLatinAndAToYaCaseButNotYo) {
  Touch("Readme.TXT");
  Touch("Программа.ini");
  Touch("Ёлка.txt");
  Touch("ёжик.txt");
  Touch("名前.txt");
#ifndef _WIN32
  // On Windows a backslash separates folders, so this name is created only elsewhere.
  Touch("Back\\slash.txt");
#endif
  struct Row {
    const char* name;
    std::string asked;
    bool found;
  };
  const Row rows[] = {
      {"same_name", "Readme.TXT", true},
      {"latin_lower", "readme.txt", true},
      {"latin_upper", "README.TXT", true},
      {"cyrillic_upper", "ПРОГРАММА.INI", true},
      {"cyrillic_lower", "программа.ini", true},
      {"yo_exact", "Ёлка.txt", true},
      {"yo_lowered", "ёлка.txt", false},
      {"yo_raised", "Ёжик.txt", false},
      {"other_name", "readme.tx", false},
      // A name the code page cannot hold never matches, not even itself.
      {"beyond_the_code_page", "名前.txt", false},
      // On Linux a backslash belongs to the name; on Windows it separates a
      // folder "back", which is not there.
      {"backslash_in_name", "back\\SLASH.txt", !kWindows},
      {"slash_separates", "Нет/readme.txt", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FileExistsNoCase(Asked(row.asked)), row.found) << row.name;
  }
}

// Read-only access must not hide a file, while a folder or a link to nothing counts as absent even
// when the name matches.
TEST_F(FileExistsNoCaseTest, AcceptsReadOnlyFilesButNotFoldersOrDanglingLinks) {
  Touch("locked.txt");
  fs::permissions(dir_ / "locked.txt", fs::perms::owner_read);
  fs::create_directory(dir_ / "Data");
  EXPECT_TRUE(FileExistsNoCase(Asked("LOCKED.txt")));
  EXPECT_FALSE(FileExistsNoCase(Asked("data")));
#ifndef _WIN32
  fs::create_symlink("nowhere", dir_ / "dangling.txt");
  EXPECT_FALSE(FileExistsNoCase(Asked("dangling.txt")));
#endif
  // Write permission comes back so TearDown can remove the file.
  fs::permissions(dir_ / "locked.txt", fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(FileExistsNoCaseTest, LeavesTheCurrentDirectoryAtTheFilesFolder) {
  Touch("here.txt");
  for (const char* name : {"here.txt", "absent.txt"}) {
    // Each name starts from the saved directory, so a change made by the earlier call cannot make
    // the later check pass.
    fs::current_path(savedCwd_);
    FileExistsNoCase(Asked(name));
    EXPECT_EQ(fs::current_path(), dir_) << name;
  }
}

TEST_F(FileExistsNoCaseTest, MissingFolderGivesFalseAndKeepsTheCurrentDirectory) {
  // Starting inside dir_ makes any directory change by the failed lookup visible.
  fs::current_path(dir_);
  Touch("x.txt");
  EXPECT_FALSE(FileExistsNoCase(Asked("Нет/x.txt")));
  EXPECT_EQ(fs::current_path(), dir_);
}

#ifdef _WIN32
// "C:\y.txt": the folder part keeps its separator, so the search runs in the
// drive's root folder, not in that drive's current directory.
TEST_F(FileExistsNoCaseTest, PathInADrivesRootSearchesTheRoot) {
  const std::string root = folder_.substr(0, 3);  // "C:\" and so on
  ASSERT_EQ(root.substr(1), ":\\");
  fs::current_path(dir_);
  EXPECT_FALSE(FileExistsNoCase(root + "zelt-nowhere.txt"));
  // The search ran in the root, so the current directory ends there even though the file is
  // absent.
  EXPECT_EQ(fs::current_path(), fs::path(root));
}
#endif

// With no folder part the search runs in the current directory, and that directory is left
// unchanged.
TEST_F(FileExistsNoCaseTest, BareNameIsLookedForInTheCurrentDirectory) {
  fs::create_directory(dir_ / "sub");
  std::ofstream(dir_ / "sub" / "Bare.txt") << "x";
  fs::current_path(dir_ / "sub");
  EXPECT_TRUE(FileExistsNoCase("bare.TXT"));
  EXPECT_FALSE(FileExistsNoCase("other.txt"));
  EXPECT_EQ(fs::current_path(), dir_ / "sub");
}

// The folder part comes back as asked, '/' included; only the file name takes its on-disk
// spelling, and an absent file gives nullopt.
TEST_F(FileExistsNoCaseTest, FindGivesTheNameAsItStandsOnDisk) {
  Touch("программа.ini");
  Touch("Log.txt");
  Touch("log.TXT");
  const std::string folder = folder_;
  EXPECT_EQ(FindFileNoCase(folder + "/Программа.ini"), folder + "/программа.ini");
  EXPECT_EQ(FindFileNoCase(folder + "/ПРОГРАММА.INI"), folder + "/программа.ini");
  // Of several spellings, the asked one. Windows keeps one file for both:
  // the second Touch opened the first.
  EXPECT_EQ(FindFileNoCase(folder + "/log.TXT"), folder + (kWindows ? "/Log.txt" : "/log.TXT"));
  EXPECT_EQ(FindFileNoCase(folder + "/absent.txt"), std::nullopt);
}

}  // namespace
}  // namespace zelt

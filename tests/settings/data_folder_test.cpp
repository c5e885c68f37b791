// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the settings file and the history log live, under folders of any name.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "platform/os/cp1251.h"
#include "platform/os/os.h"
#include "settings/history.h"
#include "settings/settings_file.h"
#include "settings/text_file.h"
#include "tests/support/test_support.h"
#include "util/paths.h"

namespace zelt {
namespace {

namespace fs = std::filesystem;
using test::FsPath;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

const std::string kNineDefaultLines =
    "[Программа: Зельтавир]\r\n\r\n[Настройки пользователя программы]\r\n"_cp
    "dlinax=600\r\ndlinay=500\r\np0=0|100\r\np1=200|0\r\npolosa0=500|0|20\r\npolosa1=0|450|20\r\n";

constexpr auto kReadOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

struct FolderCase {
  const char* name;
  const char* programFolder;
  bool writable;
  const char* dataFolder;  // where the files must end up, relative to the scratch folder
};

class DataFolderTest : public testing::TestWithParam<FolderCase> {};

// A run's start and one entry, as a player without privileges: the program's
// folder is used when it may be written, else the user's data folder; the
// folder's name plays no part.
TEST_P(DataFolderTest, FilesAreWrittenAndFoundUnderAnyFolderName) {
  const FolderCase& c = GetParam();
  TempFolder scratch;
  fs::permissions(FsPath(scratch.Folder()), fs::perms::all);
  const std::string program = scratch.Path(c.programFolder);
  fs::create_directories(FsPath(program));
  fs::permissions(FsPath(program), c.writable ? fs::perms::all : kReadOnly);
  test::ScopedEnv xdg("XDG_DATA_HOME", scratch.Path("xdg"));

  const std::string expected = scratch.Path(c.dataFolder);
  const int status = test::RunUnprivileged([&] {
    const std::string folder = os::ChooseDataFolder(program);
    if (folder != expected) return 1;
    LineList settings;
    if (!NormaliseSettingsFile(settings, SettingsPathFor(folder), "Зельтавир"_cp)) return 2;
    PrepareHistoryLog(HistoryPathFor(folder));
    if (!AppendTextLine(HistoryPathFor(folder), PlayerEntry("Сокол"_cp, "05.03.2009 14:07:09"))) return 3;
    LineList loaded;
    if (!LoadTextFile(loaded, SettingsPathFor(folder)) || loaded != settings) return 4;
    return FileExistsNoCase(folder + "/программа.INI") && FileExistsNoCase(folder + "/ИСТОРИЯ.txt") ? 0 : 5;
  });
  ASSERT_EQ(status, 0) << "1: other folder, 2: settings not saved, 3: entry not added, 4: not read back, "
                          "5: not found, 99: could not drop privileges";
  EXPECT_EQ(ReadBytes(expected + "/Программа.ini"), kNineDefaultLines);
  EXPECT_EQ(ReadBytes(expected + "/История.txt"), "Сокол :> 05.03.2009 14:07:09\r\n"_cp);
  if (!c.writable) {
    EXPECT_TRUE(fs::is_empty(FsPath(program)));
  }
}

// A folder only read-only to others is a POSIX affair: root, as which Wine
// runs the tests here, writes anywhere on Windows.
const FolderCase kFolderCases[] = {
    {"Latin1", "home/josé/game", true, "home/josé/game"},
    {"Chinese", "游戏", true, "游戏"},
    {"Emoji", "🎮", true, "🎮"},
    {"Cyrillic", "игры", true, "игры"},
#ifndef _WIN32
    {"ReadOnlyGoesToXdg", "игры", false, "xdg/zeltavir"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Folders, DataFolderTest, testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// Not on Windows: neither Wine nor MinGW's std::filesystem makes symbolic links.
TEST(DataFolder, SymbolicLinkedSettingsFileIsSavedThroughItsLink) {
  TempFolder folder;
  fs::create_directory(folder.Path("sync"));
  const std::string target = folder.Path("sync/Программа.ini");
  WriteBytes(target, "dlinax=700\r\n");
  fs::create_symlink("sync/Программа.ini", SettingsPathFor(folder.Folder()));

  LineList settings;
  ASSERT_TRUE(NormaliseSettingsFile(settings, SettingsPathFor(folder.Folder()), "Зельтавир"_cp));
  EXPECT_TRUE(fs::is_symlink(SettingsPathFor(folder.Folder())));
  std::string expected = kNineDefaultLines;
  expected.replace(expected.find("dlinax=600"), 10, "dlinax=700");
  EXPECT_EQ(ReadBytes(target), expected);
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"sync", "Программа.ini"}));
}

// A save or an append that cannot succeed ends at once, and says why on
// standard error in one line; the player sees nothing of it.
TEST(DataFolder, ReadOnlyFolderFailsFastAndSaysWhyOnce) {
  TempFolder folder;
  const std::string program = folder.Path("игры");
  fs::create_directory(program);
  fs::permissions(program, kReadOnly);
  const std::string log = folder.Path("stderr.txt");

  const int status = test::RunInChild([&] {
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0 || !test::DropPrivileges()) return 99;
    const auto start = std::chrono::steady_clock::now();
    const bool saved = SaveTextFile({"dlinax=700"}, SettingsPathFor(program));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const bool appended = AppendTextLine(HistoryPathFor(program), "   Победа!"_cp);
    std::printf("read-only save failed after %.2f ms\n", std::chrono::duration<double, std::milli>(elapsed).count());
    std::fflush(stdout);
    // Far above the few milliseconds it takes; 300 attempts would take seconds.
    return saved || appended ? 1 : elapsed < std::chrono::milliseconds(500) ? 0 : 2;
  });
  ASSERT_EQ(status, 0) << "1: claimed success, 2: retried, 99: could not drop privileges";

  std::istringstream lines(ReadBytes(log));
  std::vector<std::string> said;
  for (std::string line; std::getline(lines, line);) said.push_back(line);
  ASSERT_EQ(said.size(), 2u) << ReadBytes(log);
  EXPECT_EQ(said[0], "zeltavir: cannot save \"" + SettingsPathFor(program) + "\": Permission denied");
  EXPECT_EQ(said[1], "zeltavir: cannot add a line to \"" + HistoryPathFor(program) + "\": Permission denied");
}

#else

// Windows refuses to replace a read-only file: the save ends at once and says
// why on standard error, in one line. (Appending is refused too on Windows
// itself, but Wine lets root write to such a file, so it is not tried here.)
TEST(DataFolder, ReadOnlySettingsFileFailsFastAndSaysWhyOnce) {
  TempFolder folder;
  const std::string path = SettingsPathFor(folder.Folder());
  WriteBytes(path, "dlinax=700\r\n");
  fs::permissions(FsPath(path), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);

  testing::internal::CaptureStderr();
  const auto start = std::chrono::steady_clock::now();
  const bool saved = SaveTextFile({"dlinax=800"}, path);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  const std::string said = testing::internal::GetCapturedStderr();
  fs::permissions(FsPath(path), fs::perms::owner_write, fs::perm_options::add);

  EXPECT_FALSE(saved);
  // Far above the few milliseconds it takes; 300 attempts would take seconds.
  EXPECT_LT(elapsed, std::chrono::milliseconds(500));
  const std::string lineStart = "zeltavir: cannot save \"" + path + "\": ";
  EXPECT_TRUE(said.starts_with(lineStart)) << said;
  EXPECT_TRUE(said.ends_with(" (the file is read-only)\n")) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(ReadBytes(path), "dlinax=700\r\n");
}

#endif

}  // namespace
}  // namespace zelt

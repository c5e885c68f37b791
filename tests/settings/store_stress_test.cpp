// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The store under crashes and under other copies of the program: saves killed
// at random moments, and several processes appending while one saves.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "settings/text_file.h"
#include "tests/support/test_support.h"

namespace zelt {
namespace {

using test::ReadBytes;
using test::TempFolder;

// Starting a process costs a fork on POSIX but a whole new program under
// Wine: fewer rounds there keep the run short, and still kill saves at every
// stage of their work.
#ifdef _WIN32
constexpr int kKills = 60;
constexpr int kEntries = 500;
#else
constexpr int kKills = 300;
constexpr int kEntries = 2000;
#endif

// Two contents a save may leave, each several chunks long so that a kill
// lands inside the write as often as between saves.
LineList Contents(char fill) {
  LineList lines;
  for (int i = 0; i < 3000; ++i) lines.push_back(std::string(40, fill) + std::to_string(i));
  return lines;
}

// Arguments: the path, and "by-turns" or "once". Saves the second content and
// the first by turns until killed; or the second once and then waits.
int SaveUntilKilled(const std::vector<std::string>& args) {
  if (args.size() != 2) return 2;
  const LineList a = Contents('a');
  const LineList b = Contents('b');
  if (!test::TellParent('s')) return 1;
  for (bool second = true;; second = !second) {
    SaveTextFile(second ? b : a, args[0]);
    if (args[1] == "once") {
      test::WaitForRelease();
      return 0;
    }
  }
}
const test::ChildRoleRegistration kSaveUntilKilled("save-until-killed", SaveUntilKilled);

struct CrashCase {
  const char* name;
  bool firstSave;  // the file does not exist when the child starts
  int kills;
};

class SaveKilledTest : public testing::TestWithParam<CrashCase> {};

// After each kill the file is the old content or the new one, never a mix,
// never empty; the next save leaves no temporary file behind.
TEST_P(SaveKilledTest, LeavesOldOrNewAndNothingThatLasts) {
  const CrashCase& c = GetParam();
  TempFolder folder;
  const std::string path = folder.Path("Программа.ini");
  const LineList a = Contents('a');
  const LineList b = Contents('b');
  const std::string bytesA = JoinLines(a);
  const std::string bytesB = JoinLines(b);
  std::mt19937 random(12345);
  std::map<std::string, int> outcomes;
  if (!c.firstSave) {
    ASSERT_TRUE(SaveTextFile(a, path));
  }

  for (int kill = 0; kill < c.kills; ++kill) {
    if (c.firstSave) std::filesystem::remove(test::FsPath(path));
    {
      test::ChildProcess saver("save-until-killed", {path, c.firstSave ? "once" : "by-turns"});
      ASSERT_EQ(saver.Heard(), 's');
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
      saver.Kill();
    }

    if (!test::Exists(path)) {
      ASSERT_TRUE(c.firstSave) << "an existing file disappeared at kill " << kill;
      ++outcomes["none"];
    } else {
      const std::string bytes = ReadBytes(path);
      ASSERT_TRUE(bytes == bytesB || (bytes == bytesA && !c.firstSave))
          << "kill " << kill << " left " << bytes.size() << " bytes that are neither content";
      ++outcomes[bytes == bytesA ? "a" : "b"];
    }
    ASSERT_TRUE(SaveTextFile(a, path));
    ASSERT_EQ(folder.Entries(), std::vector<std::string>{"Программа.ini"}) << "after kill " << kill;
  }
  std::ostringstream said;
  for (const auto& [outcome, count] : outcomes) said << outcome << ": " << count << "  ";
  RecordProperty("outcomes", said.str());
  std::printf("%d kills: %s\n", c.kills, said.str().c_str());
}

INSTANTIATE_TEST_SUITE_P(Kills, SaveKilledTest,
                         testing::Values(CrashCase{"WhileSavingByTurns", false, kKills},
                                         CrashCase{"DuringTheFirstSave", true, kKills}),
                         [](const auto& info) { return std::string(info.param.name); });

const LineList kNine = {"[Программа: Зельтавир]",
                        "",
                        "[Настройки пользователя программы]",
                        "dlinax=600",
                        "dlinay=500",
                        "p0=0|100",
                        "p1=200|0",
                        "polosa0=500|0|20",
                        "polosa1=0|450|20"};

std::string EntryLine(int process, int entry) {
  return "   process " + std::to_string(process) + " entry " + std::to_string(entry);
}

// Arguments: the log, the process's number. Waits for the parent's go, then
// appends kEntries lines; 1 when an append failed.
int AppendEntries(const std::vector<std::string>& args) {
  if (args.size() != 2) return 2;
  test::WaitForRelease();
  const int process = std::stoi(args[1]);
  for (int i = 0; i < kEntries; ++i) {
    if (!AppendTextLine(args[0], EntryLine(process, i))) return 1;
  }
  return 0;
}
const test::ChildRoleRegistration kAppendEntries("append-entries", AppendEntries);

// Arguments: the settings file. Saves and loads it until the parent says
// stop; 2 when a save failed or a load saw other lines, 4 when it never ran.
int SaveAndLoad(const std::vector<std::string>& args) {
  if (args.size() != 1) return 2;
  int rounds = 0;
  for (; !test::Released(); ++rounds) {
    LineList loaded;
    if (!SaveTextFile(kNine, args[0]) || !LoadTextFile(loaded, args[0]) || loaded != kNine) return 2;
  }
  std::printf("the saver saved and loaded %d times\n", rounds);
  std::fflush(stdout);
  return rounds > 0 ? 0 : 4;
}
const test::ChildRoleRegistration kSaveAndLoad("save-and-load", SaveAndLoad);

// Several copies append to the log while another saves and loads the
// settings file: nothing is lost, doubled or torn, and no load sees anything
// but the whole nine lines.
TEST(StoreConcurrency, AppendsAndSavesOfSeveralProcessesAllLand) {
  constexpr int kAppenders = 4;
  TempFolder folder;
  const std::string log = folder.Path("История.txt");
  const std::string settings = folder.Path("Программа.ini");
  ASSERT_TRUE(SaveTextFile(kNine, settings));

  // Releasing the appenders lets them go at once; releasing the saver ends it.
  std::vector<std::unique_ptr<test::ChildProcess>> appenders;
  for (int p = 0; p < kAppenders; ++p) {
    appenders.push_back(
        std::make_unique<test::ChildProcess>("append-entries", std::vector<std::string>{log, std::to_string(p)}));
    ASSERT_TRUE(appenders.back()->started());
  }
  test::ChildProcess saver("save-and-load", {settings});
  ASSERT_TRUE(saver.started());
  for (auto& appender : appenders) appender->Release();
  for (auto& appender : appenders) EXPECT_EQ(appender->Wait(), 0) << "1: an append failed";
  saver.Release();
  EXPECT_EQ(saver.Wait(), 0) << "2: a save failed or a load saw other lines";

  const std::string bytes = ReadBytes(log);
  std::multiset<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.insert(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size()) << "the log ends in the middle of a line";
  EXPECT_EQ(lines.size(), std::size_t{kAppenders * kEntries});
  for (int p = 0; p < kAppenders; ++p) {
    for (int i = 0; i < kEntries; ++i) {
      ASSERT_EQ(lines.count(EntryLine(p, i)), 1u) << EntryLine(p, i);
    }
  }
  std::printf("%d processes x %d entries: %zu lines\n", kAppenders, kEntries, lines.size());
}

}  // namespace
}  // namespace zelt

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The store under crashes and under other copies of the program: saves killed
// at random moments, and several processes appending while one saves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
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

// Two contents a save may leave, each several chunks long so that a kill
// lands inside the write as often as between saves.
LineList Contents(char fill) {
  LineList lines;
  for (int i = 0; i < 3000; ++i) lines.push_back(std::string(40, fill) + std::to_string(i));
  return lines;
}

// Saves `b` and `a` by turns until killed; or `b` once and then waits.
[[noreturn]] void SaveUntilKilled(const std::string& path, const LineList& a, const LineList& b, bool once) {
  for (bool second = true;; second = !second) {
    SaveTextFile(second ? b : a, path);
    while (once) ::pause();
  }
}

void KillAfter(pid_t pid, std::chrono::microseconds delay) {
  std::this_thread::sleep_for(delay);
  ::kill(pid, SIGKILL);
  test::WaitForChild(pid);
}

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
    if (c.firstSave) std::filesystem::remove(path);
    const pid_t pid = test::ForkChild();
    ASSERT_GE(pid, 0);
    if (pid == 0) SaveUntilKilled(path, a, b, c.firstSave);
    KillAfter(pid, std::chrono::microseconds(random() % 20000));

    if (!std::filesystem::exists(path)) {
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
                         testing::Values(CrashCase{"WhileSavingByTurns", false, 300},
                                         CrashCase{"DuringTheFirstSave", true, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

// Several copies append to the log while another saves and loads the
// settings file: nothing is lost, doubled or torn, and no load sees anything
// but the whole nine lines.
TEST(StoreConcurrency, AppendsAndSavesOfSeveralProcessesAllLand) {
  constexpr int kAppenders = 4;
  constexpr int kEntries = 2000;
  TempFolder folder;
  const std::string log = folder.Path("История.txt");
  const std::string settings = folder.Path("Программа.ini");
  const LineList nine = {"[Программа: Зельтавир]",
                         "",
                         "[Настройки пользователя программы]",
                         "dlinax=600",
                         "dlinay=500",
                         "p0=0|100",
                         "p1=200|0",
                         "polosa0=500|0|20",
                         "polosa1=0|450|20"};
  ASSERT_TRUE(SaveTextFile(nine, settings));

  // `go` lets the appenders go at once; closing `stop` ends the saver.
  int go[2], stop[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(stop), 0);
  ASSERT_EQ(::fcntl(stop[0], F_SETFL, O_NONBLOCK), 0);
  std::vector<pid_t> appenders;
  for (int p = 0; p < kAppenders; ++p) {
    const pid_t pid = test::ForkChild();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(stop[1]);
      char signal;
      if (::read(go[0], &signal, 1) != 1) test::ExitChild(3);
      for (int i = 0; i < kEntries; ++i) {
        if (!AppendTextLine(log, "   process " + std::to_string(p) + " entry " + std::to_string(i))) {
          test::ExitChild(1);
        }
      }
      test::ExitChild(0);
    }
    appenders.push_back(pid);
  }
  const pid_t saver = test::ForkChild();
  ASSERT_GE(saver, 0);
  if (saver == 0) {
    ::close(stop[1]);
    int rounds = 0;
    for (char unused; ::read(stop[0], &unused, 1) != 0; ++rounds) {
      LineList loaded;
      if (!SaveTextFile(nine, settings) || !LoadTextFile(loaded, settings) || loaded != nine) test::ExitChild(2);
    }
    std::printf("the saver saved and loaded %d times\n", rounds);
    std::fflush(stdout);
    test::ExitChild(rounds > 0 ? 0 : 4);
  }
  const std::string signals(kAppenders, 'g');
  ASSERT_EQ(::write(go[1], signals.data(), signals.size()), static_cast<ssize_t>(signals.size()));
  for (pid_t pid : appenders) EXPECT_EQ(test::WaitForChild(pid), 0) << "1: an append failed";
  ::close(stop[1]);
  EXPECT_EQ(test::WaitForChild(saver), 0) << "2: a save failed or a load saw other lines";
  for (int fd : {go[0], go[1], stop[0]}) ::close(fd);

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
      const std::string line = "   process " + std::to_string(p) + " entry " + std::to_string(i);
      ASSERT_EQ(lines.count(line), 1u) << line;
    }
  }
  std::printf("%d processes x %d entries: %zu lines\n", kAppenders, kEntries, lines.size());
}

}  // namespace
}  // namespace zelt

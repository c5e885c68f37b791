// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scratch folders, raw file bytes and a lock held by another process, for the
// tests of the file store and the files built on it.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zelt::test {

// A fresh folder per test. The current directory is put back afterwards:
// FileExistsNoCase moves it into the folders it searches.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Folder() const { return cp1251_; }
  // `name` in code page 1251; the result is a code page 1251 path.
  std::string Path(std::string_view name) const;
  // Names of the folder's entries, sorted, code page 1251.
  std::vector<std::string> Entries() const;

 private:
  std::filesystem::path native_;
  std::string cp1251_;
  std::filesystem::path previousCwd_;
};

bool Exists(const std::string& cp1251Path);
std::string ReadBytes(const std::string& cp1251Path);
void WriteBytes(const std::string& cp1251Path, std::string_view bytes);

// A child process that holds the exclusive lock on a file (created when
// missing) until this object goes.
class LockHolder {
 public:
  explicit LockHolder(const std::string& cp1251Path);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool holding() const { return holding_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool holding_ = false;
};

// Runs `body` in a child process and gives its exit status (or -1 when it did
// not exit normally); the child ends with _exit, so no test state is torn down twice.
template <typename Body>
int RunInChild(Body body);

int WaitForChild(pid_t pid);
pid_t ForkChild();
[[noreturn]] void ExitChild(int status);

template <typename Body>
int RunInChild(Body body) {
  const pid_t pid = ForkChild();
  if (pid < 0) return -1;
  if (pid == 0) ExitChild(body());
  return WaitForChild(pid);
}

}  // namespace zelt::test

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scratch folders, raw file bytes, a lock held by another process, child
// processes and the environment, for the tests of the core's files.
#include <sys/types.h>

#include <filesystem>
#include <optional>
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

  // Native paths; `name` (UTF-8 in this source) names an entry of the folder.
  const std::string& Folder() const { return path_; }
  std::string Path(std::string_view name) const;
  // Names of the folder's entries, sorted.
  std::vector<std::string> Entries() const;

 private:
  std::string path_;
  std::filesystem::path previousCwd_;
};

bool Exists(const std::string& path);
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, std::string_view bytes);

// A child process that holds the exclusive lock on a file (created when
// missing) until this object goes.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path);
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

// RunInChild as a user without privileges: root may write anywhere, so a
// read-only folder is only read-only to somebody else. Exit status 99: the
// child could not drop its privileges.
template <typename Body>
int RunUnprivileged(Body body);
bool DropPrivileges();

// Sets one environment variable, or unsets it for nullopt, until it goes.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

template <typename Body>
int RunInChild(Body body) {
  const pid_t pid = ForkChild();
  if (pid < 0) return -1;
  if (pid == 0) ExitChild(body());
  return WaitForChild(pid);
}

template <typename Body>
int RunUnprivileged(Body body) {
  return RunInChild([&] { return DropPrivileges() ? body() : 99; });
}

}  // namespace zelt::test

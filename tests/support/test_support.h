// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scratch folders, raw file bytes, other processes and the environment, for
// the tests of the core's files. Paths are UTF-8, as the core's are.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <sys/types.h>
#endif

namespace zelt::test {

// A UTF-8 path as std::filesystem takes it, and back: a plain narrow string
// would be read in the ANSI code page on Windows.
std::filesystem::path FsPath(const std::string& utf8);
std::string Utf8(const std::filesystem::path& path);

// The file name of a test program: "zelt_os_test", or "zelt_os_test.exe" on Windows.
std::string ProgramFileName(std::string_view stem);

// Whether this Windows program runs under Wine (never on POSIX).
bool UnderWine();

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

// --- Other processes ---------------------------------------------------------
//
// A child process runs a role: a function registered by name, given the
// child's arguments, whose result is the child's exit status. On POSIX the
// child is a fork of the test; on Windows, which has no fork, the test program
// started again with the role on its command line (the test main hands it
// over, see RunChildRoleIfAsked). So a role must not rely on anything the test
// set up before it started the child, but for the files it names.

using ChildRole = int (*)(const std::vector<std::string>& args);

// Registers a role at static initialisation:
//   const test::ChildRoleRegistration kHold("hold", HoldRole);
struct ChildRoleRegistration {
  ChildRoleRegistration(const char* name, ChildRole role);
};

// In a program started for a role: runs it and gives its exit status.
// nullopt in the test program itself.
std::optional<int> RunChildRoleIfAsked(int argc, char** argv);

// For a role: one byte to the parent, which it reads with Heard().
bool TellParent(char message);
// For a role: blocks until the parent calls Release() or ends.
void WaitForRelease();
// For a role: whether the parent has called Release() (or ended) yet.
bool Released();

class ChildProcess {
 public:
  // Starts `role` with `args`. `program`: another copy of this test program
  // to run it in (then a new program on POSIX too, not a fork).
  explicit ChildProcess(const std::string& role, const std::vector<std::string>& args = {},
                        const std::string& program = {});
  // Releases a child still running and waits a while for it to end; kills it
  // after that, so that a failed test does not hang.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ != 0; }
  std::uint64_t pid() const { return pid_; }
  // The next byte the child told, or nullopt when it ended without one.
  std::optional<char> Heard();
  void Release();
  // The exit status; -1 when it was killed or did not exit normally.
  int Wait();
  void Kill();

 private:
  bool Ended(int timeoutMs);

  std::uint64_t pid_ = 0;
  [[maybe_unused]] std::intptr_t process_ = -1;  // Windows: the process handle
  std::intptr_t fromChild_ = -1;
  std::intptr_t toChild_ = -1;
  std::optional<int> status_;
  bool killed_ = false;
};

// A child process that holds a file open as LockedFile does (created when
// missing, for appending), until this object goes.
class LockHolder {
 public:
  enum class Mode { kRead, kAppend };
  explicit LockHolder(const std::string& path, Mode mode = Mode::kAppend);

  bool holding() const { return holding_; }

 private:
  ChildProcess child_;
  bool holding_ = false;
};

// Runs `body` as a user without privileges: root may write anywhere, so a
// read-only folder is only read-only to somebody else. POSIX: in a child
// process, exit status 99 when it could not drop its privileges. Windows:
// tests run as an ordinary user already, so `body` runs right here.
template <typename Body>
int RunUnprivileged(Body body);

#ifndef _WIN32
// Runs `body` in a child process and gives its exit status (or -1 when it did
// not exit normally); the child ends with _exit, so no test state is torn down twice.
template <typename Body>
int RunInChild(Body body);

int WaitForChild(pid_t pid);
pid_t ForkChild();
[[noreturn]] void ExitChild(int status);
bool DropPrivileges();
#endif

// Sets one environment variable, or unsets it for nullopt, until it goes.
// A child process started meanwhile inherits it.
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

#ifdef _WIN32
template <typename Body>
int RunUnprivileged(Body body) {
  return body();
}
#else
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
#endif

}  // namespace zelt::test

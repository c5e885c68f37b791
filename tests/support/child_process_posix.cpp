// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Child processes on POSIX: a fork of the test, or (for another program) a
// fork that executes it.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/support/child_roles.h"
#include "tests/support/test_support.h"

namespace zelt::test {
namespace {

// The child's ends of its two pipes.
int g_tell = -1;
// Both stay -1 in the test program itself; a role gets them either set directly in the fork or
// parsed from its command line.
int g_release = -1;

// The parent's ends of the pipes of every child still around: a later fork
// must not keep them open, or closing one would not reach its child.
std::vector<int>& ParentEnds() {
  static std::vector<int> ends;
  return ends;
}

// Takes the number out of the list before closing it, so that a later fork does not close a
// descriptor that has reused that number, such as the new child's own pipe ends. Setting fd to -1
// makes a second call do nothing.
void CloseParentEnd(std::intptr_t& fd) {
  if (fd < 0) return;
  auto& ends = ParentEnds();
  ends.erase(std::remove(ends.begin(), ends.end(), static_cast<int>(fd)), ends.end());
  ::close(static_cast<int>(fd));
  fd = -1;
}

// A normal exit gives its code, from 0 to 255; death by a signal, SIGKILL from Kill for one, gives
// -1.
int Status(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

bool UnderWine() { return false; }

std::optional<int> RunChildRoleIfAsked(int argc, char** argv) {
  // Five words at least: program, flag, role and the two descriptor numbers; anything after them
  // goes to the role.
  if (argc < 5 || argv[1] != detail::kChildFlag) return std::nullopt;
  const ChildRole role = detail::FindChildRole(argv[2]);
  // 126 for an unknown role, as in the fork path of the constructor.
  if (role == nullptr) return 126;
  // Descriptors made by pipe() carry no close-on-exec flag, so after execv they are still open
  // under the same numbers written on the command line.
  g_tell = std::atoi(argv[3]);
  g_release = std::atoi(argv[4]);
  return role(std::vector<std::string>(argv + 5, argv + argc));
}

bool TellParent(char message) {
  ssize_t n;
  do {
    // Retried on EINTR; false when the byte could not be written.
    n = ::write(g_tell, &message, 1);
  } while (n < 0 && errno == EINTR);
  return n == 1;
}

void WaitForRelease() {
  char byte;
  ssize_t n;
  do {
    n = ::read(g_release, &byte, 1);
  } while (n > 0 || (n < 0 && errno == EINTR));
}

bool Released() {
  pollfd poll = {g_release, POLLIN, 0};
  int rc;
  do {
    rc = ::poll(&poll, 1, 0);
  } while (rc < 0 && errno == EINTR);
  // A zero timeout never blocks; end of file counts as readable, and a poll error also reads as
  // released.
  return rc != 0;
}

// On any failure the constructor returns with pid_ still 0, so started() is false and the
// destructor does nothing to a process.
ChildProcess::ChildProcess(const std::string& role, const std::vector<std::string>& args, const std::string& program) {
  int tell[2];
  int release[2];
  if (::pipe(tell) != 0) return;
  if (::pipe(release) != 0) {
    ::close(tell[0]);
    ::close(tell[1]);
    return;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    for (int fd : {tell[0], tell[1], release[0], release[1]}) ::close(fd);
    return;
  }
  if (pid == 0) {
    ::close(tell[0]);
    ::close(release[1]);
    // The child must not keep the ends the parent holds for earlier children, or their Release
    // would never reach them as end of file.
    for (int fd : ParentEnds()) ::close(fd);
    if (program.empty()) {
      g_tell = tell[1];
      g_release = release[0];
      const ChildRole run = detail::FindChildRole(role);
      // _exit leaves the copied test state alone: no static destructors or atexit handlers run
      // twice.
      _exit(run == nullptr ? 126 : run(args));
    }
    std::vector<std::string> words = {program, std::string(detail::kChildFlag), role, std::to_string(tell[1]),
                                      std::to_string(release[0])};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The words vector outlives execv and is not changed, so the pointers stay valid.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    // Reached only when execv failed.
    _exit(127);
  }
  ::close(tell[1]);
  ::close(release[0]);
  pid_ = static_cast<std::uint64_t>(pid);
  fromChild_ = tell[0];
  toChild_ = release[1];
  // Recorded so that the children forked later close them.
  ParentEnds().push_back(tell[0]);
  ParentEnds().push_back(release[1]);
}

ChildProcess::~ChildProcess() {
  Release();
  // Release comes first so that a child blocked in WaitForRelease sees end of file and can exit;
  // one still alive after 10 s is killed.
  if (started() && !status_ && !Ended(10'000)) Kill();
  // toChild_ is already closed by Release.
  CloseParentEnd(fromChild_);
}

// Blocks until a byte arrives or every write end is closed; end of file and errors give nullopt.
std::optional<char> ChildProcess::Heard() {
  if (fromChild_ < 0) return std::nullopt;
  char byte;
  ssize_t n;
  do {
    n = ::read(static_cast<int>(fromChild_), &byte, 1);
  } while (n < 0 && errno == EINTR);
  if (n != 1) return std::nullopt;
  return byte;
}

void ChildProcess::Release() { CloseParentEnd(toChild_); }

// Polls every 5 ms until the deadline; with a timeout of 0 it checks once. A waitpid failure other
// than EINTR records -1, so later calls return at once.
bool ChildProcess::Ended(int timeoutMs) {
  if (status_) return true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(static_cast<pid_t>(pid_), &status, WNOHANG);
    if (done == static_cast<pid_t>(pid_)) {
      // A killed child gets -1 even when it exited normally before the signal landed.
      status_ = killed_ ? -1 : Status(status);
      return true;
    }
    if (done < 0 && errno != EINTR) {
      status_ = -1;
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The status is cached, so a second call does not call waitpid on a reaped pid.
int ChildProcess::Wait() {
  if (!started()) return -1;
  if (!status_) {
    const int status = WaitForChild(static_cast<pid_t>(pid_));
    status_ = killed_ ? -1 : status;
  }
  return *status_;
}

void ChildProcess::Kill() {
  if (!started() || status_) return;
  ::kill(static_cast<pid_t>(pid_), SIGKILL);
  // Set before Wait so that the status recorded is -1.
  killed_ = true;
  Wait();
}

pid_t ForkChild() { return ::fork(); }

void ExitChild(int status) { _exit(status); }

int WaitForChild(pid_t pid) {
  int status = 0;
  pid_t done;
  do {
    done = ::waitpid(pid, &status, 0);
  } while (done < 0 && errno == EINTR);
  // -1 when waitpid failed or reported another process.
  if (done != pid) return -1;
  return Status(status);
}

bool DropPrivileges() {
  if (::geteuid() != 0) return true;
  constexpr uid_t kNobody = 65534;
  // Supplementary groups and the group are dropped first, while still root; after setuid the
  // process could no longer change them. A non-root process returns true unchanged.
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

ScopedEnv::ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
  // The old value is copied before setenv, which may replace the string getenv pointed at.
  if (const char* old = std::getenv(name)) old_ = old;
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

// name_ is the caller's pointer, which must outlive this object.
ScopedEnv::~ScopedEnv() {
  if (old_) {
    ::setenv(name_, old_->c_str(), 1);
  } else {
    ::unsetenv(name_);
  }
}

}  // namespace zelt::test

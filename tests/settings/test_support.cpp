// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/settings/test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "platform/os/cp1251.h"
#include "platform/os/os.h"

namespace zelt::test {
namespace {

// Turns a code page 1251 path into the native form before std::filesystem sees it.
std::filesystem::path Native(const std::string& cp1251Path) {
  return std::filesystem::path(os::NativePath(cp1251Path));
}

}  // namespace

// Picks random names until create_directory returns true, because it returns false when the name
// is already taken.
TempFolder::TempFolder() : previousCwd_(std::filesystem::current_path()) {
  std::random_device seed;
  const auto base = std::filesystem::temp_directory_path();
  do {
    native_ = base / ("zelt-settings-" + std::to_string(seed()));
  } while (!std::filesystem::create_directory(native_));
  // Keeps a code page 1251 copy of the folder for the code under test.
  cp1251_ = os::Utf8ToCp1251(native_.string());
}

// The working directory is put back before the folder is removed. Errors are swallowed so the
// destructor cannot throw.
TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::current_path(previousCwd_, ignored);
  std::filesystem::remove_all(native_, ignored);
}

std::string TempFolder::Path(std::string_view name) const { return cp1251_ + "/" + std::string(name); }

// Sorted, so a test can compare against a fixed vector whatever order the directory listing gives.
std::vector<std::string> TempFolder::Entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(native_)) {
    names.push_back(os::Utf8ToCp1251(entry.path().filename().string()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool Exists(const std::string& cp1251Path) { return std::filesystem::exists(Native(cp1251Path)); }

// Opened in binary mode, so line breaks and NULs come back byte for byte. Throws when the file
// cannot be opened.
std::string ReadBytes(const std::string& cp1251Path) {
  std::ifstream in(Native(cp1251Path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + cp1251Path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& cp1251Path, std::string_view bytes) {
  std::ofstream out(Native(cp1251Path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + cp1251Path);
}

// The "ready" pipe carries one byte from the child: 1 when it got the lock, 0 when it did not. The
// parent keeps the write end of "release" until the destructor runs. If either pipe fails,
// holding_ stays false.
LockHolder::LockHolder(const std::string& cp1251Path) {
  int ready[2];
  int release[2];
  if (pipe(ready) != 0) return;
  if (pipe(release) != 0) {
    close(ready[0]);
    close(ready[1]);
    return;
  }
  pid_ = ForkChild();
  if (pid_ == 0) {
    close(ready[0]);
    close(release[1]);
    const auto file = os::LockedFile::OpenWrite(cp1251Path);
    char signal = file ? 1 : 0;
    if (write(ready[1], &signal, 1) != 1) ExitChild(1);
    // Blocks until the parent closes its end; exiting drops the lock.
    while (read(release[0], &signal, 1) > 0) {
    }
    ExitChild(0);
  }
  close(ready[1]);
  close(release[0]);
  release_ = release[1];
  char signal = 0;
  // A read returning 0 means the child died before it reported, so holding_ is only set when the
  // child actually got the lock.
  holding_ = pid_ > 0 && read(ready[0], &signal, 1) == 1 && signal == 1;
  close(ready[0]);
}

// Closing release_ gives the child end-of-file, which ends its read loop. The wait then reaps it,
// so the lock is known to be gone.
LockHolder::~LockHolder() {
  if (release_ >= 0) close(release_);
  if (pid_ > 0) WaitForChild(pid_);
}

pid_t ForkChild() { return fork(); }

void ExitChild(int status) { _exit(status); }

// Retries when a signal interrupts waitpid. Gives -1 for a failed wait or a child that did not
// exit normally.
int WaitForChild(pid_t pid) {
  int status = 0;
  pid_t done;
  do {
    done = waitpid(pid, &status, 0);
  } while (done < 0 && errno == EINTR);
  if (done != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zelt::test

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/test_support.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "platform/os/os.h"

namespace zelt::test {

TempFolder::TempFolder() : previousCwd_(std::filesystem::current_path()) {
  std::random_device seed;
  const auto base = std::filesystem::temp_directory_path();
  std::filesystem::path folder;
  do {
    folder = base / ("zelt-settings-" + std::to_string(seed()));
  } while (!std::filesystem::create_directory(folder));
  path_ = folder.string();
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::current_path(previousCwd_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Path(std::string_view name) const { return path_ + "/" + std::string(name); }

std::vector<std::string> TempFolder::Entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

LockHolder::LockHolder(const std::string& path) {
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
    os::IoError error;
    const auto file = os::LockedFile::OpenAppend(path, error);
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
  holding_ = pid_ > 0 && read(ready[0], &signal, 1) == 1 && signal == 1;
  close(ready[0]);
}

LockHolder::~LockHolder() {
  if (release_ >= 0) close(release_);
  if (pid_ > 0) WaitForChild(pid_);
}

pid_t ForkChild() { return fork(); }

void ExitChild(int status) { _exit(status); }

bool DropPrivileges() {
  if (::geteuid() != 0) return true;
  constexpr uid_t kNobody = 65534;
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

ScopedEnv::ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
  if (const char* old = std::getenv(name)) old_ = old;
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

ScopedEnv::~ScopedEnv() {
  if (old_) {
    ::setenv(name_, old_->c_str(), 1);
  } else {
    ::unsetenv(name_);
  }
}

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

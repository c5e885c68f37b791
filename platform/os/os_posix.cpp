// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/os/cp1251.h"
#include "platform/os/os.h"

namespace zelt::os {
namespace {

int OpenFile(const std::string& nativePath, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(nativePath.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

void CloseFile(int fd) {
  // Retrying close after EINTR may close a descriptor another thread just got.
  ::close(fd);
}

bool Lock(int fd, int operation) {
  int rc;
  do {
    rc = ::flock(fd, operation | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

// A writer replaces the file by renaming a new one over it; a lock taken on
// the old inode no longer guards what the path names.
bool StillAtPath(int fd, const std::string& nativePath) {
  struct stat byFd = {}, byPath = {};
  if (::fstat(fd, &byFd) != 0 || ::stat(nativePath.c_str(), &byPath) != 0) return false;
  return byFd.st_dev == byPath.st_dev && byFd.st_ino == byPath.st_ino;
}

int OpenLocked(const std::string& cp1251Path, int flags, int lockOperation) {
  const std::string native = NativePath(cp1251Path);
  const int fd = OpenFile(native, flags, 0666);
  if (fd < 0) return -1;
  if (!Lock(fd, lockOperation) || !StillAtPath(fd, native)) {
    CloseFile(fd);
    return -1;
  }
  return fd;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool SyncFd(int fd) {
  int rc;
  do {
    rc = ::fsync(fd);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

}  // namespace

std::string NativePath(const std::string& cp1251Path) {
  std::string native = Cp1251ToUtf8(cp1251Path);
  // 0x5C never occurs inside a multi-byte UTF-8 sequence.
  for (char& c : native) {
    if (c == '\\') c = '/';
  }
  return native;
}

LockedFile::~LockedFile() { CloseFile(fd_); }

std::unique_ptr<LockedFile> LockedFile::OpenRead(const std::string& path) {
  const int fd = OpenLocked(path, O_RDONLY, LOCK_SH);
  if (fd < 0) return nullptr;
  return std::unique_ptr<LockedFile>(new LockedFile(fd));
}

std::unique_ptr<LockedFile> LockedFile::OpenWrite(const std::string& path) {
  const int fd = OpenLocked(path, O_RDWR | O_CREAT | O_APPEND, LOCK_EX);
  if (fd < 0) return nullptr;
  return std::unique_ptr<LockedFile>(new LockedFile(fd));
}

long LockedFile::Read(char* buffer, std::size_t size) {
  ssize_t n;
  do {
    n = ::read(fd_, buffer, size);
  } while (n < 0 && errno == EINTR);
  return n < 0 ? -1 : static_cast<long>(n);
}

bool LockedFile::Append(const char* data, std::size_t size) {
  struct stat before = {};
  if (::fstat(fd_, &before) != 0) return false;
  if (WriteAll(fd_, data, size)) return true;
  // A write cut short (full disk) must not leave half a line behind.
  while (::ftruncate(fd_, before.st_size) != 0 && errno == EINTR) {
  }
  return false;
}

std::int64_t LockedFile::Size() {
  struct stat st = {};
  if (::fstat(fd_, &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

std::optional<unsigned char> LockedFile::LastByte() {
  const std::int64_t size = Size();
  if (size <= 0) return std::nullopt;
  unsigned char byte = 0;
  ssize_t n;
  do {
    n = ::pread(fd_, &byte, 1, static_cast<off_t>(size - 1));
  } while (n < 0 && errno == EINTR);
  if (n != 1) return std::nullopt;
  return byte;
}

bool LockedFile::Sync() { return SyncFd(fd_); }

bool ReplaceFileAtomically(const std::string& path, const char* data, std::size_t size) {
  const std::unique_ptr<LockedFile> target = LockedFile::OpenWrite(path);
  if (!target) return false;
  const std::string native = NativePath(path);
  // The lock was taken on the inode the path names, and only a lock holder renames.
  struct stat targetStat = {};
  if (::stat(native.c_str(), &targetStat) != 0) return false;
  const std::size_t slash = native.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : native.substr(0, slash));
  const std::string name = slash == std::string::npos ? native : native.substr(slash + 1);

  std::string temp = folder + "/." + name + ".XXXXXX";
  int fd;
  do {
    fd = ::mkostemp(temp.data(), O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;

  bool ok = WriteAll(fd, data, size) && SyncFd(fd) && ::fchmod(fd, targetStat.st_mode & 07777) == 0;
  // A failing close may mean the data never reached the disk.
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), native.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }

  // The new file is in place; making the rename itself durable is best effort.
  const int dirFd = OpenFile(folder, O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    SyncFd(dirFd);
    CloseFile(dirFd);
  }
  return true;
}

bool PathExists(const std::string& path) {
  struct stat st = {};
  return ::lstat(NativePath(path).c_str(), &st) == 0;
}

bool CreateEmptyIfMissing(const std::string& path) {
  const int fd = OpenFile(NativePath(path), O_WRONLY | O_CREAT, 0666);
  if (fd < 0) return false;
  CloseFile(fd);
  return true;
}

std::optional<std::vector<DirEntry>> ListCurrentDirectory() {
  DIR* dir = ::opendir(".");
  if (dir == nullptr) return std::nullopt;
  std::vector<DirEntry> entries;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      if (errno != 0) {
        ::closedir(dir);
        return std::nullopt;
      }
      break;
    }
    const char* raw = entry->d_name;
    if (std::strcmp(raw, ".") == 0 || std::strcmp(raw, "..") == 0) continue;
    std::optional<std::string> name = Utf8ToCp1251Exact(raw);
    if (!name) continue;

    std::uint32_t attributes = 0x40;
    struct stat st = {};
    if (::stat(raw, &st) == 0) {
      if (S_ISDIR(st.st_mode)) {
        attributes = 0x10;
      } else if (S_ISREG(st.st_mode)) {
        attributes = 0x20 | ((st.st_mode & S_IWUSR) ? 0u : 0x1u);
      }
    }
    entries.push_back(DirEntry{std::move(*name), attributes});
  }
  ::closedir(dir);
  return entries;
}

bool ChangeDirectory(const std::string& cp1251Path) { return ::chdir(NativePath(cp1251Path).c_str()) == 0; }

std::string CurrentDirectory() {
  std::string buffer(256, '\0');
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
      buffer.resize(std::strlen(buffer.c_str()));
      return Utf8ToCp1251(buffer);
    }
    if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::string ExecutablePath() {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      // Lossy on purpose: an unrepresentable folder then names no real folder.
      return Utf8ToCp1251(buffer);
    }
    if (buffer.size() > (1u << 20)) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::optional<char> LocaleTimeSeparator() {
  // A private locale object: setlocale would change the whole process.
  const locale_t locale = ::newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return std::nullopt;
  const std::string format = ::nl_langinfo_l(T_FMT, locale);
  ::freelocale(locale);

  for (std::size_t i = 0; i + 1 < format.size(); ++i) {
    if (format[i] != '%') continue;
    std::size_t j = i + 1;
    if (format[j] == 'E' || format[j] == 'O') ++j;  // alternative-representation modifiers
    if (j >= format.size()) break;
    const char directive = format[j];
    if (directive == 'T' || directive == 'R') return ':';
    if (directive == 'H' || directive == 'I' || directive == 'k' || directive == 'l') {
      // Only a plain ASCII separator is taken; anything else is not ours to guess.
      if (j + 1 < format.size()) {
        const auto next = static_cast<unsigned char>(format[j + 1]);
        if (next != '%' && next >= 0x20 && next < 0x7F) return static_cast<char>(next);
      }
      return std::nullopt;
    }
    i = j;  // skips "%%" and every other directive whole
  }
  return std::nullopt;
}

void SleepMs(int milliseconds) {
  if (milliseconds <= 0) return;
  timespec remaining{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1'000'000};
  while (::nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

}  // namespace zelt::os

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <pwd.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/os/os.h"
#include "platform/os/temporary_names.h"

namespace zelt::os {
namespace {

// XSI strerror_r fills the buffer; the GNU one may return a static text instead.
[[maybe_unused]] const char* ErrorText(int rc, const char* buffer) { return rc == 0 ? buffer : "unknown error"; }
[[maybe_unused]] const char* ErrorText(const char* text, const char*) { return text; }

std::string Reason(int error) {
  char buffer[256] = {};
  return ErrorText(::strerror_r(error, buffer, sizeof buffer), buffer);
}

int FdOf(std::intptr_t handle) { return static_cast<int>(handle); }

IoError Failed(int error) { return IoError{false, Reason(error)}; }
IoError Busy() { return IoError{true, "in use by another process"}; }

int OpenFile(const std::string& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

void CloseFile(int fd) {
  // Retrying close after EINTR may close a descriptor another thread just got.
  ::close(fd);
}

// 0, or the errno of a lock that failed; EWOULDBLOCK: held elsewhere.
int Lock(int fd, int operation) {
  int rc;
  do {
    rc = ::flock(fd, operation | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc == 0 ? 0 : errno;
}

// A writer replaces the file by renaming a new one over it; a lock taken on
// the old inode no longer guards what the path names.
bool StillAtPath(int fd, const std::string& path) {
  struct stat byFd = {}, byPath = {};
  if (::fstat(fd, &byFd) != 0 || ::stat(path.c_str(), &byPath) != 0) return false;
  return byFd.st_dev == byPath.st_dev && byFd.st_ino == byPath.st_ino;
}

// Opens a regular file and locks it; -1 with `error` filled otherwise. Opening
// does not block: a FIFO standing in the file's place must not freeze us.
int OpenLocked(const std::string& path, int flags, int lockOperation, IoError& error) {
  const int fd = OpenFile(path, flags | O_NONBLOCK, 0666);
  if (fd < 0) {
    error = Failed(errno);
    return -1;
  }
  struct stat st = {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? Failed(EISDIR) : IoError{false, "not a regular file"};
    CloseFile(fd);
    return -1;
  }
  if (const int rc = Lock(fd, lockOperation); rc != 0) {
    error = rc == EWOULDBLOCK ? Busy() : Failed(rc);
    CloseFile(fd);
    return -1;
  }
  if (!StillAtPath(fd, path)) {
    error = Busy();
    CloseFile(fd);
    return -1;
  }
  return fd;
}

// 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int SyncFd(int fd) {
  int rc;
  do {
    rc = ::fsync(fd);
  } while (rc != 0 && errno == EINTR);
  return rc == 0 ? 0 : errno;
}

std::string FolderPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NamePart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> ReadLink(const std::string& path) {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return std::nullopt;
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      return buffer;
    }
    if (buffer.size() > (1u << 20)) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
}

// The path a chain of symbolic links ends at, whether or not anything stands
// there yet; the path itself when it is no link.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {  // a loop fails later, at the open
    struct stat st = {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    const std::optional<std::string> target = ReadLink(path);
    if (!target || target->empty()) return path;
    path = target->front() == '/' ? *target : FolderPart(path) + "/" + *target;
  }
  return path;
}

bool WriterIsGone(std::string_view rest) {
  const std::optional<std::uint64_t> writer = detail::WriterOf(rest);
  if (!writer || *writer > static_cast<std::uint64_t>(std::numeric_limits<pid_t>::max())) return false;
  const auto pid = static_cast<pid_t>(*writer);
  return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes what killed saves of `name` left in `folder`. `locked`: we hold the
// target's exclusive lock, so no save of the old format is under way.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name, bool locked) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const std::string prefix = detail::TemporaryPrefix(name);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view entryName = entry->d_name;
    if (!entryName.starts_with(prefix)) continue;
    const std::string_view rest = entryName.substr(prefix.size());
    if (WriterIsGone(rest) || (locked && detail::IsOldStyleTemporary(rest))) ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

// A fresh file beside the target, created as a new file of the target's
// name would be (the umask applies); -1 with errno on failure.
int CreateTemporary(const std::string& folder, const std::string& name, std::string& tempPath) {
  static unsigned counter = 0;
  for (int tries = 0; tries < 100; ++tries) {
    tempPath = folder + "/" + detail::TemporaryName(name, static_cast<std::uint64_t>(::getpid()), ++counter);
    const int fd = OpenFile(tempPath, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Puts the finished temporary file in the target's place. A first save must
// not replace a file that another copy created meanwhile.
int MoveIntoPlace(const std::string& tempPath, const std::string& target, bool targetExisted) {
  if (targetExisted) return ::rename(tempPath.c_str(), target.c_str()) == 0 ? 0 : errno;
  if (::renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the no-replace rename: the window for a rival
  // first save is the few microseconds since we found no file.
  return ::rename(tempPath.c_str(), target.c_str()) == 0 ? 0 : errno;
}

bool CanCreateFilesIn(const std::string& folder) {
  // An unnamed file proves it without leaving a trace, even if we are killed.
  const int fd = OpenFile(folder, O_TMPFILE | O_WRONLY, 0600);
  if (fd >= 0) {
    CloseFile(fd);
    return true;
  }
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
  struct stat st = {};
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  std::string buffer(4096, '\0');
  passwd entry = {};
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return {};
}

// Creates the folder and the missing ones above it, private to the user as
// data folders are meant to be.
void MakeFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return;
    if (slash == std::string::npos) return;
  }
}

}  // namespace

bool IsPathSeparator(char c) { return c == '/'; }

LockedFile::~LockedFile() { CloseFile(FdOf(handle_)); }

std::unique_ptr<LockedFile> LockedFile::OpenRead(const std::string& path, IoError& error) {
  const int fd = OpenLocked(path, O_RDONLY, LOCK_SH, error);
  if (fd < 0) return nullptr;
  return std::unique_ptr<LockedFile>(new LockedFile(fd));
}

std::unique_ptr<LockedFile> LockedFile::OpenAppend(const std::string& path, IoError& error) {
  const int fd = OpenLocked(path, O_RDWR | O_CREAT | O_APPEND, LOCK_EX, error);
  if (fd < 0) return nullptr;
  return std::unique_ptr<LockedFile>(new LockedFile(fd));
}

long LockedFile::Read(char* buffer, std::size_t size) {
  ssize_t n;
  do {
    n = ::read(FdOf(handle_), buffer, size);
  } while (n < 0 && errno == EINTR);
  return n < 0 ? -1 : static_cast<long>(n);
}

bool LockedFile::Append(std::string_view data, IoError& error) {
  struct stat before = {};
  if (::fstat(FdOf(handle_), &before) != 0) {
    error = Failed(errno);
    return false;
  }
  const int rc = WriteAll(FdOf(handle_), data);
  if (rc == 0) return true;
  error = Failed(rc);
  // A write cut short (full disk) must not leave half a line behind.
  while (::ftruncate(FdOf(handle_), before.st_size) != 0 && errno == EINTR) {
  }
  return false;
}

std::int64_t LockedFile::Size() {
  struct stat st = {};
  if (::fstat(FdOf(handle_), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

std::optional<unsigned char> LockedFile::LastByte() {
  const std::int64_t size = Size();
  if (size <= 0) return std::nullopt;
  unsigned char byte = 0;
  ssize_t n;
  do {
    n = ::pread(FdOf(handle_), &byte, 1, static_cast<off_t>(size - 1));
  } while (n < 0 && errno == EINTR);
  if (n != 1) return std::nullopt;
  return byte;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view data, IoError& error) {
  const std::string target = FollowLinks(path);
  const std::string folder = FolderPart(target);
  const std::string name = NamePart(target);

  struct stat targetStat = {};
  const bool targetExisted = ::lstat(target.c_str(), &targetStat) == 0;
  if (!targetExisted && errno != ENOENT) {
    error = Failed(errno);
    return false;
  }
  // The lock is held until the new file is in place; only a lock holder
  // renames over an existing file.
  int lockFd = -1;
  if (targetExisted) {
    lockFd = OpenLocked(target, O_RDONLY, LOCK_EX, error);
    if (lockFd < 0) return false;
    ::fstat(lockFd, &targetStat);
  }
  RemoveStaleTemporaries(folder, name, targetExisted);

  std::string tempPath;
  const int fd = CreateTemporary(folder, name, tempPath);
  if (fd < 0) {
    error = Failed(errno);
    if (lockFd >= 0) CloseFile(lockFd);
    return false;
  }
  int rc = WriteAll(fd, data);
  if (rc == 0) rc = SyncFd(fd);
  if (rc == 0 && targetExisted) {
    if (::fchmod(fd, targetStat.st_mode & 07777) != 0) rc = errno;
    // Keeps a file saved by root in a player's folder the player's; where we
    // may not, the file simply becomes ours.
    if (rc == 0 && (targetStat.st_uid != ::geteuid() || targetStat.st_gid != ::getegid())) {
      [[maybe_unused]] const int ignored = ::fchown(fd, targetStat.st_uid, targetStat.st_gid);
    }
  }
  // A failing close may mean the data never reached the disk.
  if (::close(fd) != 0 && rc == 0) rc = errno;
  if (rc == 0) rc = MoveIntoPlace(tempPath, target, targetExisted);
  if (lockFd >= 0) CloseFile(lockFd);
  if (rc != 0) {
    ::unlink(tempPath.c_str());
    error = rc == EEXIST && !targetExisted ? Busy() : Failed(rc);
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
  return ::lstat(path.c_str(), &st) == 0;
}

bool CreateEmptyIfMissing(const std::string& path) {
  const int fd = OpenFile(path, O_WRONLY | O_CREAT | O_NONBLOCK, 0666);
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
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;

    std::uint32_t attributes = 0x40;
    struct stat st = {};
    if (::stat(name, &st) == 0) {
      if (S_ISDIR(st.st_mode)) {
        attributes = 0x10;
      } else if (S_ISREG(st.st_mode)) {
        attributes = 0x20 | ((st.st_mode & S_IWUSR) ? 0u : 0x1u);
      }
    }
    entries.push_back(DirEntry{name, attributes});
  }
  ::closedir(dir);
  return entries;
}

bool ChangeDirectory(const std::string& path) { return ::chdir(path.c_str()) == 0; }

std::string CurrentDirectory() {
  std::string buffer(256, '\0');
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
      buffer.resize(std::strlen(buffer.c_str()));
      return buffer;
    }
    if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::string ExecutablePath() { return ReadLink("/proc/self/exe").value_or(std::string()); }

std::string ChooseDataFolder(const std::string& programFolder) {
  if (!programFolder.empty() && CanCreateFilesIn(programFolder)) return programFolder;
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    base = xdg;  // a relative value is to be ignored
  } else {
    const std::string home = HomeFolder();
    if (home.empty()) return programFolder;  // nowhere better: failures will be reported there
    base = home + "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  const std::string folder = (base == "/" ? "" : base) + "/zeltavir";
  MakeFolders(folder);
  return folder;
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

void SuppressCriticalErrorBoxes() {}

}  // namespace zelt::os

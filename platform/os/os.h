// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The operating-system services the core relies on. Paths are native UTF-8
// (the file system's own bytes on Linux; turned into UTF-16 only at each
// system call on Windows), never code page 1251 texts, so a folder of any name
// works. Implementations: os_posix.cpp and os_win32.cpp.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelt::os {

// What the program puts between a folder and a name.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif
// Whether the system reads `c` as a separator inside a native path: on
// Windows '/' as well as '\'.
bool IsPathSeparator(char c);

// Why one attempt at a file failed. `busy`: another process holds the file,
// so a later attempt may succeed; any other failure no retry can cure.
struct IoError {
  bool busy = false;
  std::string reason;  // the system's own words
};

// An open regular file that keeps writers out while it is read and everybody
// else out while it is appended to, for as long as it lives: an advisory lock
// on POSIX, the share mode of the open on Windows.
class LockedFile {
 public:
  ~LockedFile();
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  // One attempt each; nullptr and `error` filled on failure. A missing file is
  // a failure for reading; appending creates it, never truncating.
  static std::unique_ptr<LockedFile> OpenRead(const std::string& path, IoError& error);
  static std::unique_ptr<LockedFile> OpenAppend(const std::string& path, IoError& error);

  // Bytes read, 0 at the end, -1 on failure.
  long Read(char* buffer, std::size_t size);
  // The whole buffer written at the end, or false with the file as it was.
  bool Append(std::string_view data, IoError& error);
  // Size in bytes, -1 on failure.
  std::int64_t Size();
  // The last byte of the file, or nullopt for an empty file or a failure.
  std::optional<unsigned char> LastByte();

 private:
  // A file descriptor (POSIX) or a HANDLE (Windows).
  explicit LockedFile(std::intptr_t handle) : handle_(handle) {}
  std::intptr_t handle_;
};

// Replaces the file `path` names with `data` in one step: readers see the old
// bytes or the new ones, never a mix, and a save killed at any moment leaves
// the old file or the new one. A symbolic link stays and its target is
// replaced. A first save creates the file whole, never empty. Temporary files
// that a killed save left for this file are removed. One attempt.
bool ReplaceFileAtomically(const std::string& path, std::string_view data, IoError& error);

// Whether anything (file, folder, device...) stands at exactly this path.
bool PathExists(const std::string& path);

// Creates an empty file when none exists; never truncates one that does.
bool CreateEmptyIfMissing(const std::string& path);

struct DirEntry {
  std::string name;  // native
  // Windows: the system's own attribute word. POSIX: folder 0x10, plain file
  // 0x20 (+0x1 read-only), anything else 0x40.
  std::uint32_t attributes;
};
// Entries of the current directory, without "." and "..". nullopt on failure.
std::optional<std::vector<DirEntry>> ListCurrentDirectory();

bool ChangeDirectory(const std::string& path);
std::string CurrentDirectory();

// Full path of the running executable; empty when unknown.
std::string ExecutablePath();

// The folder the program keeps its files in: `programFolder` when files can be
// created and replaced there (a portable install), else the user's data folder,
// created when missing: $XDG_DATA_HOME/zeltavir, by default
// ~/.local/share/zeltavir; on Windows the local application data folder
// (%LOCALAPPDATA%\zeltavir), which stays on this machine as the two files are
// of this install. Asks the system each time: call it once per run.
std::string ChooseDataFolder(const std::string& programFolder);

// The locale's time separator, when the system gives one.
std::optional<char> LocaleTimeSeparator();

void SleepMs(int milliseconds);

// Called once at start-up. Windows: a failing file call (a drive that is not
// ready, say) reports its error instead of the system showing a box. POSIX
// calls always report theirs: nothing to do.
void SuppressCriticalErrorBoxes();

}  // namespace zelt::os

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The operating-system services the core relies on. All paths are code page
// 1251 texts with '\' or '/' separators; NativePath is the one place they
// become file-system names. POSIX implementation in os_posix.cpp.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelt::os {

// Code page 1251 path -> the file system's UTF-8 name, '\' turned into '/'.
std::string NativePath(const std::string& cp1251Path);

// An open file holding an advisory lock (shared for reading, exclusive for
// writing) for as long as it lives.
class LockedFile {
 public:
  ~LockedFile();
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  // One attempt each; nullptr when the file is missing, cannot be opened or
  // the lock is held elsewhere in a conflicting mode.
  static std::unique_ptr<LockedFile> OpenRead(const std::string& path);
  // Opens (creating when missing, never truncating) with an exclusive lock.
  static std::unique_ptr<LockedFile> OpenWrite(const std::string& path);

  // Bytes read, 0 at the end, -1 on failure.
  long Read(char* buffer, std::size_t size);
  // Whole buffer written at the end of the file, or false with the file as it was.
  bool Append(const char* data, std::size_t size);
  // Size in bytes, -1 on failure.
  std::int64_t Size();
  // The last byte of the file, or nullopt for an empty file or a failure.
  std::optional<unsigned char> LastByte();
  bool Sync();

 private:
  explicit LockedFile(int fd) : fd_(fd) {}
  int fd_;
};

// Writes the bytes to a fresh temporary file beside `path`, flushes it to
// disk and renames it over `path` while holding the exclusive lock on the
// current `path`. One attempt; false (and `path` untouched) on any failure,
// including a lock held elsewhere.
bool ReplaceFileAtomically(const std::string& path, const char* data, std::size_t size);

// Whether anything (file, folder, device...) stands at exactly this path.
bool PathExists(const std::string& path);

// Creates an empty file when none exists; never truncates one that does.
bool CreateEmptyIfMissing(const std::string& path);

struct DirEntry {
  std::string name;          // code page 1251; entries whose names the code page cannot hold are left out
  std::uint32_t attributes;  // folder 0x10, plain file 0x20 (+0x1 read-only), anything else 0x40
};
// Entries of the current directory, without "." and "..". nullopt on failure.
std::optional<std::vector<DirEntry>> ListCurrentDirectory();

bool ChangeDirectory(const std::string& cp1251Path);
std::string CurrentDirectory();  // code page 1251

// Full path of the running executable, code page 1251; empty when unknown.
std::string ExecutablePath();

// The locale's time separator, when the system gives one.
std::optional<char> LocaleTimeSeparator();

void SleepMs(int milliseconds);

}  // namespace zelt::os

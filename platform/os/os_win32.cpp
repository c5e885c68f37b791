// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include <climits>

#include "platform/os/os.h"
#include "platform/os/temporary_names.h"

namespace zelt::os {
namespace {

// The core's paths are UTF-8; the system's are UTF-16. A path that is not
// valid UTF-8 is refused rather than turned into another file's name.
std::optional<std::wstring> Wide(std::string_view utf8) {
  if (utf8.empty()) return std::wstring();
  if (utf8.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const int size = static_cast<int>(utf8.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
  return wide;
}

// nullopt for a name no UTF-8 can hold (a lone surrogate): such a name could
// not be named again through the core's paths.
std::optional<std::string> Utf8(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  if (wide.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const int size = static_cast<int>(wide.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::nullopt;
  std::string utf8(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::string Reason(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  // In English where the system has it, as strerror on Linux: these lines are
  // for whoever reads a terminal or a log, not for the player.
  DWORD length = ::FormatMessageW(flags, nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                  reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0) {
    length = ::FormatMessageW(flags, nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  }
  std::string reason;
  if (length != 0 && text != nullptr) reason = Utf8(std::wstring_view(text, length)).value_or(std::string());
  if (text != nullptr) ::LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ')) reason.pop_back();
  if (!reason.empty() && reason.back() == '.') reason.pop_back();
  return reason.empty() ? "system error " + std::to_string(error) : reason;
}

bool IsBusy(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION; }

IoError Failed(DWORD error) { return IoError{IsBusy(error), Reason(error)}; }
IoError NotUtf8() { return IoError{false, "the path is not valid UTF-8"}; }

HANDLE HandleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

DWORD AttributesOf(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()); }

bool IsFolder(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Opens a regular file with the given access and share mode; nullptr with
// `error` filled otherwise.
HANDLE OpenShared(const std::wstring& path, DWORD access, DWORD share, DWORD disposition, IoError& error) {
  const HANDLE handle =
      ::CreateFileW(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    // A folder cannot be opened as a file; the system calls that "access denied".
    error = code == ERROR_ACCESS_DENIED && IsFolder(AttributesOf(path)) ? IoError{false, "is a folder"} : Failed(code);
    return nullptr;
  }
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    error = IoError{false, "not a regular file"};
    return nullptr;
  }
  return handle;
}

// 0, or the error of the write that failed. One WriteFile for all that fits
// in one call: an append of a line is never split in two.
DWORD WriteAll(HANDLE handle, std::string_view data) {
  while (!data.empty()) {
    const DWORD portion = data.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(data.size());
    DWORD written = 0;
    if (!::WriteFile(handle, data.data(), portion, &written, nullptr)) return ::GetLastError();
    if (written == 0) return ERROR_WRITE_FAULT;
    data.remove_prefix(written);
  }
  return 0;
}

std::size_t LastSeparator(const std::wstring& path) { return path.find_last_of(L"\\/"); }

std::wstring FolderPart(const std::wstring& path) {
  const std::size_t slash = LastSeparator(path);
  if (slash == std::wstring::npos) return L".";
  // "C:\name": the folder is the root "C:\", not "C:", which is the drive's
  // current directory.
  if (slash == 0 || (slash == 2 && path[1] == L':')) return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

std::wstring NamePart(const std::wstring& path) {
  const std::size_t slash = LastSeparator(path);
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring Join(const std::wstring& folder, const std::wstring& name) {
  if (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) return folder + name;
  return folder + L"\\" + name;
}

// A symbolic link is kept and its target replaced, as on POSIX: the path the
// system reaches through the opened file.
std::optional<std::wstring> FinalPath(HANDLE handle) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()),
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return std::nullopt;
    if (length < buffer.size()) {
      buffer.resize(length);
      break;
    }
    buffer.resize(length);
  }
  if (buffer.starts_with(L"\\\\?\\UNC\\")) return L"\\\\" + buffer.substr(8);
  if (buffer.starts_with(L"\\\\?\\")) return buffer.substr(4);
  return buffer;
}

bool WriterIsGone(std::string_view rest) {
  const std::optional<std::uint64_t> writer = detail::WriterOf(rest);
  if (!writer || *writer > 0xFFFFFFFFu || *writer == ::GetCurrentProcessId()) return false;
  const HANDLE process =
      ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, static_cast<DWORD>(*writer));
  if (process == nullptr) return ::GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
  const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  ::CloseHandle(process);
  return ended;
}

// Removes what killed saves of `name` left in `folder`. `locked`: we hold the
// target, so no save of the old format is under way. A live writer's file is
// open without sharing and could not be removed anyway.
void RemoveStaleTemporaries(const std::wstring& folder, const std::wstring& name, bool locked) {
  const std::optional<std::string> utf8Name = Utf8(name);
  if (!utf8Name) return;
  const std::string prefix = detail::TemporaryPrefix(*utf8Name);
  const std::optional<std::wstring> pattern = Wide(prefix + "*");
  if (!pattern) return;
  WIN32_FIND_DATAW data;
  const HANDLE search =
      ::FindFirstFileExW(Join(folder, *pattern).c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    // The search also matches short names and ignores letter case: the long
    // name decides.
    const std::optional<std::string> entry = Utf8(data.cFileName);
    if (!entry || !entry->starts_with(prefix) || IsFolder(data.dwFileAttributes)) continue;
    const std::string_view rest = std::string_view(*entry).substr(prefix.size());
    if (WriterIsGone(rest) || (locked && detail::IsOldStyleTemporary(rest))) {
      ::DeleteFileW(Join(folder, data.cFileName).c_str());
    }
  } while (::FindNextFileW(search, &data));
  ::FindClose(search);
}

// A fresh file beside the target, open for writing and shared with nobody.
HANDLE CreateTemporary(const std::wstring& folder, const std::wstring& name, std::wstring& tempPath, DWORD& error) {
  static unsigned counter = 0;
  const std::optional<std::string> utf8Name = Utf8(name);
  if (!utf8Name) {
    error = ERROR_INVALID_NAME;
    return nullptr;
  }
  for (int tries = 0; tries < 100; ++tries) {
    const std::optional<std::wstring> temp = Wide(detail::TemporaryName(*utf8Name, ::GetCurrentProcessId(), ++counter));
    if (!temp) break;
    tempPath = Join(folder, *temp);
    const HANDLE handle =
        ::CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return handle;
    error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return nullptr;
  }
  error = ERROR_FILE_EXISTS;
  return nullptr;
}

bool CanCreateFilesIn(const std::wstring& folder) {
  if (!IsFolder(AttributesOf(folder))) return false;
  // Removed by the system when closed, even if we are killed first.
  const std::wstring stem = Join(folder, L".zeltavir-probe." + std::to_wstring(::GetCurrentProcessId()) + L".");
  for (int n = 0; n < 10; ++n) {
    const HANDLE handle =
        ::CreateFileW((stem + std::to_wstring(n)).c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      ::CloseHandle(handle);
      return true;
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  return false;
}

std::optional<std::wstring> LocalAppDataFolder() {
  wchar_t* path = nullptr;
  if (FAILED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &path))) {
    ::CoTaskMemFree(path);
    return std::nullopt;
  }
  std::wstring folder = path;
  ::CoTaskMemFree(path);
  if (folder.empty()) return std::nullopt;
  return folder;
}

}  // namespace

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

LockedFile::~LockedFile() { ::CloseHandle(HandleOf(handle_)); }

std::unique_ptr<LockedFile> LockedFile::OpenRead(const std::string& path, IoError& error) {
  const std::optional<std::wstring> wide = Wide(path);
  if (!wide) {
    error = NotUtf8();
    return nullptr;
  }
  // Readers share with readers; a writer waits until the last one is gone.
  const HANDLE handle = OpenShared(*wide, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, error);
  if (handle == nullptr) return nullptr;
  return std::unique_ptr<LockedFile>(new LockedFile(reinterpret_cast<std::intptr_t>(handle)));
}

std::unique_ptr<LockedFile> LockedFile::OpenAppend(const std::string& path, IoError& error) {
  const std::optional<std::wstring> wide = Wide(path);
  if (!wide) {
    error = NotUtf8();
    return nullptr;
  }
  const HANDLE handle = OpenShared(*wide, GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS, error);
  if (handle == nullptr) return nullptr;
  return std::unique_ptr<LockedFile>(new LockedFile(reinterpret_cast<std::intptr_t>(handle)));
}

long LockedFile::Read(char* buffer, std::size_t size) {
  const DWORD portion = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
  DWORD got = 0;
  if (!::ReadFile(HandleOf(handle_), buffer, portion, &got, nullptr)) return -1;
  return static_cast<long>(got);
}

bool LockedFile::Append(std::string_view data, IoError& error) {
  const HANDLE handle = HandleOf(handle_);
  LARGE_INTEGER before = {};
  if (!::SetFilePointerEx(handle, LARGE_INTEGER{}, &before, FILE_END)) {
    error = Failed(::GetLastError());
    return false;
  }
  const DWORD rc = WriteAll(handle, data);
  if (rc == 0) return true;
  error = Failed(rc);
  // A write cut short (full disk) must not leave half a line behind.
  if (::SetFilePointerEx(handle, before, nullptr, FILE_BEGIN)) ::SetEndOfFile(handle);
  return false;
}

std::int64_t LockedFile::Size() {
  LARGE_INTEGER size = {};
  if (!::GetFileSizeEx(HandleOf(handle_), &size)) return -1;
  return static_cast<std::int64_t>(size.QuadPart);
}

std::optional<unsigned char> LockedFile::LastByte() {
  const std::int64_t size = Size();
  if (size <= 0) return std::nullopt;
  OVERLAPPED at = {};
  const auto offset = static_cast<std::uint64_t>(size - 1);
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  unsigned char byte = 0;
  DWORD got = 0;
  if (!::ReadFile(HandleOf(handle_), &byte, 1, &got, &at) || got != 1) return std::nullopt;
  return byte;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view data, IoError& error) {
  const std::optional<std::wstring> asked = Wide(path);
  if (!asked) {
    error = NotUtf8();
    return false;
  }
  std::wstring target = *asked;
  DWORD attributes = AttributesOf(target);
  const bool targetExisted = attributes != INVALID_FILE_ATTRIBUTES;
  if (!targetExisted) {
    const DWORD code = ::GetLastError();
    if (code != ERROR_FILE_NOT_FOUND) {
      error = Failed(code);
      return false;
    }
  } else if (IsFolder(attributes)) {
    error = IoError{false, "is a folder"};
    return false;
  } else if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    // Windows refuses to replace it, at every attempt.
    error = IoError{false, Reason(ERROR_ACCESS_DENIED) + " (the file is read-only)"};
    return false;
  }

  // Shared with nobody while the new file is written: a process that holds
  // the file makes this save busy, and readers and writers wait for it. It is
  // let go just before the rename, which Windows refuses while the target is
  // open anywhere, even here.
  HANDLE lock = nullptr;
  if (targetExisted) {
    lock = OpenShared(target, GENERIC_READ | DELETE, 0, OPEN_EXISTING, error);
    if (lock == nullptr) return false;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      const std::optional<std::wstring> final = FinalPath(lock);
      if (!final) {
        error = Failed(::GetLastError());
        ::CloseHandle(lock);
        return false;
      }
      target = *final;
      attributes = AttributesOf(target);
    }
  }
  const std::wstring folder = FolderPart(target);
  const std::wstring name = NamePart(target);
  RemoveStaleTemporaries(folder, name, targetExisted);

  std::wstring tempPath;
  DWORD rc = 0;
  const HANDLE temp = CreateTemporary(folder, name, tempPath, rc);
  if (temp == nullptr) {
    error = Failed(rc);
    if (lock != nullptr) ::CloseHandle(lock);
    return false;
  }
  rc = WriteAll(temp, data);
  if (rc == 0 && !::FlushFileBuffers(temp)) rc = ::GetLastError();
  ::CloseHandle(temp);
  if (rc == 0 && targetExisted && attributes != INVALID_FILE_ATTRIBUTES) {
    // A hidden or system settings file stays so; read-only is not copied, as
    // the rename over a read-only file is refused anyway.
    const DWORD kept =
        attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (kept != 0) ::SetFileAttributesW(tempPath.c_str(), kept | FILE_ATTRIBUTE_ARCHIVE);
  }
  if (lock != nullptr) ::CloseHandle(lock);
  if (rc == 0) {
    // A first save must not replace a file that another copy created meanwhile.
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (targetExisted ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!::MoveFileExW(tempPath.c_str(), target.c_str(), flags)) {
      rc = ::GetLastError();
      // We could replace the file a moment ago: now somebody has it open.
      if (targetExisted && (rc == ERROR_ACCESS_DENIED || IsBusy(rc))) {
        ::DeleteFileW(tempPath.c_str());
        error = IoError{true, "opened by another process meanwhile"};
        return false;
      }
    }
  }
  if (rc != 0) {
    ::DeleteFileW(tempPath.c_str());
    const bool rivalFirstSave = !targetExisted && (rc == ERROR_ALREADY_EXISTS || rc == ERROR_FILE_EXISTS);
    error = rivalFirstSave ? IoError{true, "created by another process meanwhile"} : Failed(rc);
    return false;
  }
  return true;
}

bool PathExists(const std::string& path) {
  const std::optional<std::wstring> wide = Wide(path);
  return wide && AttributesOf(*wide) != INVALID_FILE_ATTRIBUTES;
}

bool CreateEmptyIfMissing(const std::string& path) {
  const std::optional<std::wstring> wide = Wide(path);
  if (!wide) return false;
  // No data access: nobody else's open is disturbed, and nothing is truncated.
  const HANDLE handle =
      ::CreateFileW(wide->c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool regular = ::GetFileType(handle) == FILE_TYPE_DISK && !IsFolder(AttributesOf(*wide));
  ::CloseHandle(handle);
  return regular;
}

std::optional<std::vector<DirEntry>> ListCurrentDirectory() {
  std::vector<DirEntry> entries;
  WIN32_FIND_DATAW data;
  const HANDLE search =
      ::FindFirstFileExW(L"*", FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    // A root folder has no "." entry: with nothing in it, nothing is found.
    if (::GetLastError() == ERROR_FILE_NOT_FOUND) return entries;
    return std::nullopt;
  }
  do {
    const std::wstring_view name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    // A name no UTF-8 holds could never be the one asked for.
    if (std::optional<std::string> utf8 = Utf8(name)) {
      entries.push_back(DirEntry{std::move(*utf8), static_cast<std::uint32_t>(data.dwFileAttributes)});
    }
  } while (::FindNextFileW(search, &data));
  const DWORD end = ::GetLastError();
  ::FindClose(search);
  if (end != ERROR_NO_MORE_FILES) return std::nullopt;
  return entries;
}

bool ChangeDirectory(const std::string& path) {
  const std::optional<std::wstring> wide = Wide(path);
  return wide && !wide->empty() && ::SetCurrentDirectoryW(wide->c_str());
}

std::string CurrentDirectory() {
  const DWORD needed = ::GetCurrentDirectoryW(0, nullptr);
  if (needed == 0) return {};
  std::wstring buffer(needed, L'\0');
  const DWORD length = ::GetCurrentDirectoryW(needed, buffer.data());
  if (length == 0 || length >= needed) return {};
  buffer.resize(length);
  return Utf8(buffer).value_or(std::string());
}

std::string ExecutablePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    // A full buffer means the path was cut short.
    if (length < buffer.size()) {
      buffer.resize(length);
      return Utf8(buffer).value_or(std::string());
    }
    if (buffer.size() > 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::string ChooseDataFolder(const std::string& programFolder) {
  if (const std::optional<std::wstring> wide = Wide(programFolder); wide && !wide->empty() && CanCreateFilesIn(*wide)) {
    return programFolder;
  }
  const std::optional<std::wstring> base = LocalAppDataFolder();
  if (!base) return programFolder;  // nowhere better: failures will be reported there
  const std::wstring folder = Join(*base, L"zeltavir");
  ::CreateDirectoryW(folder.c_str(), nullptr);
  const std::optional<std::string> utf8 = Utf8(folder);
  return utf8 ? *utf8 : programFolder;
}

std::optional<char> LocaleTimeSeparator() {
  wchar_t separator[8] = {};
  const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STIME, separator, 8);
  // One character and its terminating NUL. Only a plain ASCII separator is
  // taken; anything else is not ours to guess.
  if (length != 2 || separator[0] < 0x20 || separator[0] >= 0x7F) return std::nullopt;
  return static_cast<char>(separator[0]);
}

void SleepMs(int milliseconds) {
  if (milliseconds <= 0) return;
  ::Sleep(static_cast<DWORD>(milliseconds));
}

void SuppressCriticalErrorBoxes() { ::SetErrorMode(SEM_FAILCRITICALERRORS); }

}  // namespace zelt::os

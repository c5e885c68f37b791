// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Child processes on Windows: the test program started again with the role
// on its command line, its two pipe ends inherited.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <climits>
#include <cstdlib>

#include "platform/os/os.h"
#include "tests/support/child_roles.h"
#include "tests/support/test_support.h"

namespace zelt::test {
namespace {

// Parsed from the command line in a role's program; INVALID_HANDLE_VALUE in the test program
// itself.
HANDLE g_tell = INVALID_HANDLE_VALUE;
HANDLE g_release = INVALID_HANDLE_VALUE;

std::wstring Wide(const std::string& utf8) {
  // Two passes: the first call only measures the result, the second fills it. Empty input and
  // input over INT_MAX give an empty string.
  if (utf8.empty() || utf8.size() > static_cast<std::size_t>(INT_MAX)) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string Narrow(const std::wstring& wide) {
  // Same two passes as Wide, in the other direction.
  if (wide.empty() || wide.size() > static_cast<std::size_t>(INT_MAX)) return {};
  const int size = static_cast<int>(wide.size());
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

// Quoted so that CommandLineToArgvW gives `word` back unchanged.
std::wstring Quoted(const std::wstring& word) {
  std::wstring quoted = L"\"";
  for (std::size_t i = 0;; ++i) {
    std::size_t backslashes = 0;
    for (; i < word.size() && word[i] == L'\\'; ++i) ++backslashes;
    if (i == word.size()) {
      quoted.append(backslashes * 2, L'\\');
      break;
    }
    if (word[i] == L'"') {
      quoted.append(backslashes * 2 + 1, L'\\');
    } else {
      quoted.append(backslashes, L'\\');
    }
    quoted.push_back(word[i]);
  }
  return quoted + L"\"";
}

// A handle travels as std::intptr_t; the -1 that CloseEnd treats as none has the same value as
// INVALID_HANDLE_VALUE.
HANDLE HandleOf(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }

void CloseEnd(std::intptr_t& handle) {
  if (handle == -1) return;
  ::CloseHandle(HandleOf(handle));
  handle = -1;
}

}  // namespace

bool UnderWine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  // True only when the loaded ntdll exports wine_get_version.
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::optional<int> RunChildRoleIfAsked(int, char**) {
  // The narrow arguments are in the ANSI code page: the paths are taken from
  // the wide command line instead.
  int count = 0;
  // This parser follows the same rules that Quoted writes for.
  wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (words == nullptr) return std::nullopt;
  std::vector<std::string> argv;
  for (int i = 0; i < count; ++i) argv.push_back(Narrow(words[i]));
  ::LocalFree(words);
  // Same layout check as on POSIX; an unknown role gives 126.
  if (argv.size() < 5 || argv[1] != detail::kChildFlag) return std::nullopt;
  const ChildRole role = detail::FindChildRole(argv[2]);
  if (role == nullptr) return 126;
  // The handles were inherited, so they have the same values here as in the parent, which wrote
  // them in decimal.
  g_tell = HandleOf(static_cast<std::intptr_t>(std::strtoll(argv[3].c_str(), nullptr, 10)));
  g_release = HandleOf(static_cast<std::intptr_t>(std::strtoll(argv[4].c_str(), nullptr, 10)));
  return role(std::vector<std::string>(argv.begin() + 5, argv.end()));
}

bool TellParent(char message) {
  DWORD written = 0;
  // A synchronous write; false when it fails or writes nothing.
  return ::WriteFile(g_tell, &message, 1, &written, nullptr) && written == 1;
}

void WaitForRelease() {
  char byte;
  DWORD got = 0;
  // The parent never writes: ReadFile fails once the parent's end is closed, which ends the loop,
  // as does a read of zero bytes.
  while (::ReadFile(g_release, &byte, 1, &got, nullptr) && got > 0) {
  }
}

// Never blocks; bytes waiting in the pipe also count as released.
bool Released() {
  DWORD available = 0;
  // Fails once the parent's end is closed.
  return !::PeekNamedPipe(g_release, nullptr, 0, nullptr, &available, nullptr) || available > 0;
}

ChildProcess::ChildProcess(const std::string& role, const std::vector<std::string>& args, const std::string& program) {
  // Inheritable at first so that CreateProcessW, called with inheritance on, passes the child's
  // two ends.
  SECURITY_ATTRIBUTES inherited = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE tellRead, tellWrite, releaseRead, releaseWrite;
  if (!::CreatePipe(&tellRead, &tellWrite, &inherited, 0)) return;
  if (!::CreatePipe(&releaseRead, &releaseWrite, &inherited, 0)) {
    ::CloseHandle(tellRead);
    ::CloseHandle(tellWrite);
    return;
  }
  // Only the child's ends go to the child; a later child gets none of these.
  ::SetHandleInformation(tellRead, HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(releaseWrite, HANDLE_FLAG_INHERIT, 0);

  // An empty program starts this test executable again.
  const std::wstring path = Wide(program.empty() ? os::ExecutablePath() : program);
  // The two handle numbers are decimal digits and need no quotes.
  std::wstring commandLine = Quoted(path) + L" " + Quoted(Wide(std::string(detail::kChildFlag))) + L" " +
                             Quoted(Wide(role)) + L" " + std::to_wstring(reinterpret_cast<std::intptr_t>(tellWrite)) +
                             L" " + std::to_wstring(reinterpret_cast<std::intptr_t>(releaseRead));
  for (const std::string& arg : args) commandLine += L" " + Quoted(Wide(arg));

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  const BOOL created =
      ::CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info);
  ::CloseHandle(tellWrite);
  ::CloseHandle(releaseRead);
  // The parent's copies of the child's ends are already closed whichever way CreateProcessW went;
  // if the parent kept tellWrite, Heard could not see the child end.
  if (!created) {
    ::CloseHandle(tellRead);
    ::CloseHandle(releaseWrite);
    return;
  }
  ::CloseHandle(info.hThread);
  // The thread handle is closed as unused; a non-zero pid_ marks the child as started.
  pid_ = info.dwProcessId;
  process_ = reinterpret_cast<std::intptr_t>(info.hProcess);
  fromChild_ = reinterpret_cast<std::intptr_t>(tellRead);
  toChild_ = reinterpret_cast<std::intptr_t>(releaseWrite);
}

ChildProcess::~ChildProcess() {
  Release();
  // As on POSIX: release, wait up to 10 s, then kill, before closing the remaining handles.
  if (started() && !status_ && !Ended(10'000)) Kill();
  CloseEnd(fromChild_);
  CloseEnd(process_);
}

std::optional<char> ChildProcess::Heard() {
  if (fromChild_ == -1) return std::nullopt;
  char byte;
  DWORD got = 0;
  if (!::ReadFile(HandleOf(fromChild_), &byte, 1, &got, nullptr) || got != 1) return std::nullopt;
  return byte;
}

void ChildProcess::Release() { CloseEnd(toChild_); }

bool ChildProcess::Ended(int timeoutMs) {
  if (status_) return true;
  // Waits on the process handle for up to timeoutMs; a timeout or failed wait gives false.
  if (::WaitForSingleObject(HandleOf(process_), static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) return false;
  DWORD code = 0;
  // -1 when the child was killed or its exit code could not be read.
  status_ = killed_ || !::GetExitCodeProcess(HandleOf(process_), &code) ? -1 : static_cast<int>(code);
  return true;
}

int ChildProcess::Wait() {
  if (!started()) return -1;
  // INFINITE cast to int and back to DWORD keeps its value, so this waits with no limit.
  Ended(static_cast<int>(INFINITE));
  return status_.value_or(-1);
}

void ChildProcess::Kill() {
  if (!started() || status_) return;
  ::TerminateProcess(HandleOf(process_), 1);
  killed_ = true;
  Wait();
}

ScopedEnv::ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
  // Read wide and kept as UTF-8 for the destructor.
  if (const wchar_t* old = ::_wgetenv(Wide(name).c_str())) old_ = Narrow(old);
  // _wputenv_s sets the system's environment too, which a child inherits;
  // an empty value removes the variable.
  ::_wputenv_s(Wide(name).c_str(), value ? Wide(*value).c_str() : L"");
}

// With no old value, the empty value removes the variable again.
ScopedEnv::~ScopedEnv() { ::_wputenv_s(Wide(name_).c_str(), old_ ? Wide(*old_).c_str() : L""); }

}  // namespace zelt::test

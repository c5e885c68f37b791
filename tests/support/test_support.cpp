// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/test_support.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>

#include "platform/os/os.h"
#include "tests/support/child_roles.h"

namespace zelt::test {

// Built from UTF-8 code units, so no code page is applied on Windows.
std::filesystem::path FsPath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string ProgramFileName(std::string_view stem) {
#ifdef _WIN32
  return std::string(stem) + ".exe";
#else
  return std::string(stem);
#endif
}

// Random names are tried until create_directory makes a new folder; it returns false for an
// existing one and throws on other errors.
TempFolder::TempFolder() : previousCwd_(std::filesystem::current_path()) {
  std::random_device seed;
  const auto base = std::filesystem::temp_directory_path();
  std::filesystem::path folder;
  do {
    folder = base / ("zelt-settings-" + std::to_string(seed()));
  } while (!std::filesystem::create_directory(folder));
  path_ = Utf8(folder);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The old current directory comes back first, so the folder being removed is no longer the
  // current one; errors are ignored so the destructor never throws.
  std::filesystem::current_path(previousCwd_, ignored);
  std::filesystem::remove_all(FsPath(path_), ignored);
}

// Joins with the platform's separator; `name` is not checked.
std::string TempFolder::Path(std::string_view name) const { return path_ + os::kPathSeparator + std::string(name); }

std::vector<std::string> TempFolder::Entries() const {
  std::vector<std::string> names;
  // Throws when the folder cannot be read; the iteration order is unspecified, hence the sort.
  for (const auto& entry : std::filesystem::directory_iterator(FsPath(path_))) {
    names.push_back(Utf8(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool Exists(const std::string& path) { return std::filesystem::exists(FsPath(path)); }

std::string ReadBytes(const std::string& path) {
  std::ifstream in(FsPath(path), std::ios::binary);
  // Throws when the file cannot be opened; the bytes are read unchanged in binary mode.
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(FsPath(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Checked after the write, so a failed open is caught here too.
  if (!out) throw std::runtime_error("cannot write " + path);
}

namespace {

std::map<std::string, ChildRole>& Roles() {
  // A function-local static is built on first use, so registrations run during static
  // initialisation of other files find it ready.
  static std::map<std::string, ChildRole> roles;
  return roles;
}

// Arguments: the path and "read" or "append". Tells '1' once it holds the
// file, '0' when it could not open it.
int HoldFile(const std::vector<std::string>& args) {
  // Any mode word other than "read" opens the file for appending.
  if (args.size() != 2) return 2;
  os::IoError error;
  const auto file =
      args[1] == "read" ? os::LockedFile::OpenRead(args[0], error) : os::LockedFile::OpenAppend(args[0], error);
  // Exit status 1 when the parent could not be told; otherwise the file stays held until release.
  if (!TellParent(file ? '1' : '0')) return 1;
  WaitForRelease();
  return 0;
}
const ChildRoleRegistration kHoldFile("hold-file", HoldFile);

}  // namespace

// A later registration under the same name replaces the earlier one.
ChildRoleRegistration::ChildRoleRegistration(const char* name, ChildRole role) { Roles()[name] = role; }

ChildRole detail::FindChildRole(const std::string& name) {
  const auto found = Roles().find(name);
  return found == Roles().end() ? nullptr : found->second;
}

LockHolder::LockHolder(const std::string& path, Mode mode)
    : child_("hold-file", {path, mode == Mode::kRead ? "read" : "append"}) {
  // Blocks until the child tells or ends; nullopt, from a child that ended silently, leaves
  // holding_ false. The child is released when this object's ChildProcess is destroyed.
  holding_ = child_.Heard() == '1';
}

}  // namespace zelt::test

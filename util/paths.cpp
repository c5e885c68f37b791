// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/paths.h"

#include "platform/os/cp1251.h"
#include "platform/os/os.h"
#include "util/numbers.h"
#include "util/text.h"

namespace zelt {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Where the native path's last separator stands; npos for a bare name. On
// Linux a backslash is part of a name, so a folder "a\b" stays whole.
std::size_t NativeNameStart(const std::string& path) {
  for (std::size_t i = path.size(); i-- > 0;) {
    if (os::IsPathSeparator(path[i])) return i;
  }
  return std::string::npos;
}

// A name as a code page 1251 text folded for comparing.
std::optional<std::string> FoldedName(const std::string& nativeName) {
  std::optional<std::string> text = os::Utf8ToCp1251Exact(nativeName);
  if (text) *text = LowerCaseCp1251(*text);
  return text;
}

}  // namespace

PathParts SplitPath(const std::string& path) {
  // Positions here are 0-based: `slash` is the separator's index, or npos.
  std::size_t slash = std::string::npos;
  for (std::size_t i = path.size(); i-- > 0;) {
    if (IsSeparator(path[i])) {
      slash = i;
      break;
    }
  }
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < nameStart) dot = path.size();

  PathParts parts;
  if (slash != std::string::npos) parts.folder = path.substr(0, slash);
  parts.name = path.substr(nameStart, dot - nameStart);
  if (dot < path.size()) parts.extension = path.substr(dot + 1);
  return parts;
}

std::string FileNameOf(const std::string& path, bool withExtension) {
  const PathParts parts = SplitPath(path);
  std::string result = withExtension ? parts.name + "." + parts.extension : parts.name;
  if (parts.extension.empty()) {
    while (!result.empty() && result.back() == '.') result.pop_back();
  }
  return result;
}

std::string FolderOf(const std::string& path, bool wholeFolder) {
  const std::string folder = SplitPath(path).folder;
  if (wholeFolder) return folder;
  const PathParts last = SplitPath(folder);
  return last.extension.empty() ? last.name : last.name + "." + last.extension;
}

std::string ExePath(bool withFolder) {
  const std::string path = os::ExecutablePath();
  if (withFolder) return path;
  const std::size_t slash = NativeNameStart(path);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExeDir(bool wholeFolder) {
  const std::string path = os::ExecutablePath();
  const std::size_t slash = NativeNameStart(path);
  if (slash == std::string::npos) return {};
  const std::string folder = path.substr(0, slash);
  if (wholeFolder) return folder;
  const std::size_t parent = NativeNameStart(folder);
  return parent == std::string::npos ? folder : folder.substr(parent + 1);
}

const std::vector<std::int32_t>& AcceptedFileAttributes() {
  static const std::vector<std::int32_t> accepted = {
      0x1,    0x2,    0x3,    0x4,    0x5,    0x6,    0x7,           //
      0x20,   0x21,   0x22,   0x23,   0x24,   0x25,   0x26,   0x27,  //
      0x80,                                                          //
      0x120,  0x121,  0x122,                                         //
      0x800,                                                         //
      0x820,  0x821,  0x822,  0x823,  0x824,  0x825,  0x826,         //
      0x2006,                                                        //
      0x2020, 0x2021, 0x2022, 0x2023, 0x2024, 0x2025, 0x2026,        //
      0x2820, 0x2821, 0x2822,
  };
  return accepted;
}

bool FileExistsNoCase(const std::string& path) { return FindFileNoCase(path).has_value(); }

std::optional<std::string> FindFileNoCase(const std::string& path) {
  // A bare name has no folder to go to: it is looked for where we stand. The
  // separator stays on the folder, so "C:\" names a root, not a drive's cwd.
  const std::size_t slash = NativeNameStart(path);
  if (slash != std::string::npos && !os::ChangeDirectory(path.substr(0, slash + 1))) return std::nullopt;
  const std::string asked = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::optional<std::string> wanted = FoldedName(asked);
  if (!wanted || asked.empty()) return std::nullopt;

  // The file system search is case-sensitive, so the folder is listed whole.
  const std::optional<std::vector<os::DirEntry>> entries = os::ListCurrentDirectory();
  if (!entries) return std::nullopt;
  const os::DirEntry* found = nullptr;
  for (const os::DirEntry& entry : *entries) {
    if (!IsOneOfInts(static_cast<std::int32_t>(entry.attributes), AcceptedFileAttributes()) ||
        FoldedName(entry.name) != wanted) {
      continue;
    }
    // Where several spellings stand side by side, the asked one is meant.
    if (entry.name == asked) return path;
    if (found == nullptr) found = &entry;
  }
  if (found == nullptr) return std::nullopt;
  return path.substr(0, slash == std::string::npos ? 0 : slash + 1) + found->name;
}

}  // namespace zelt

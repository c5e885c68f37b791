// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/paths.h"

#include "platform/os/os.h"
#include "util/numbers.h"
#include "util/text.h"

namespace zelt {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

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
  return withFolder ? path : FileNameOf(path);
}

std::string ExeDir(bool wholeFolder) { return FolderOf(os::ExecutablePath(), wholeFolder); }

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
  // A bare name has no folder to go to: it is looked for where we stand.
  const bool bare = path.find_first_of("\\/") == std::string::npos;
  if (!bare && !os::ChangeDirectory(FolderOf(path) + "\\")) return std::nullopt;
  const std::string asked = FileNameOf(path);
  const std::string wanted = LowerCaseCp1251(asked);

  // The file system search is case-sensitive, so the folder is listed whole.
  const std::optional<std::vector<os::DirEntry>> entries = os::ListCurrentDirectory();
  if (!entries) return std::nullopt;
  const os::DirEntry* found = nullptr;
  for (const os::DirEntry& entry : *entries) {
    if (!IsOneOfInts(static_cast<std::int32_t>(entry.attributes), AcceptedFileAttributes()) ||
        LowerCaseCp1251(entry.name) != wanted) {
      continue;
    }
    // Where several spellings stand side by side, the asked one is meant.
    if (entry.name == asked) return path;
    if (found == nullptr) found = &entry;
  }
  if (found == nullptr) return std::nullopt;
  if (bare) return found->name;
  const std::string folder = SplitPath(path).folder;
  return folder + path[folder.size()] + found->name;  // the asked separator kept
}

}  // namespace zelt

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paths are code page 1251 texts; '\' and '/' both separate folders.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelt {

struct PathParts {
  std::string folder, name, extension;
};

PathParts SplitPath(const std::string& path);
std::string FileNameOf(const std::string& path, bool withExtension = true);
std::string FolderOf(const std::string& path, bool wholeFolder = true);
std::string ExePath(bool withFolder = true);
std::string ExeDir(bool wholeFolder = true);

// The 38 attribute words an existing file may carry.
const std::vector<std::int32_t>& AcceptedFileAttributes();

// Case-insensitive (code page 1251, А to Я and Latin) test for a file. Leaves
// the current directory at the file's folder when that folder exists.
bool FileExistsNoCase(const std::string& path);
// The same search, giving the path of the file it found: the asked folder and
// the name as it stands on disk. On a case-sensitive file system that is the
// name to open, so a file written elsewhere as "программа.ini" is the one read
// and updated, not shadowed by a new "Программа.ini".
std::optional<std::string> FindFileNoCase(const std::string& path);

}  // namespace zelt

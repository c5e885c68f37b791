// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Path texts: '\' and '/' both separate folders. The program's own paths
// (ExePath, ExeDir, the files it finds) are native: the file system's bytes.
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

// Whether a file of this native path's name stands in its folder, the names
// compared as code page 1251 texts with А to Я and Latin letters folded; a name
// the code page cannot hold never matches. The folder part is used as it is.
// Leaves the current directory at the file's folder when that folder exists.
bool FileExistsNoCase(const std::string& path);
// The same search, giving the path of the file it found: the asked folder and
// the name as it stands on disk. On a case-sensitive file system that is the
// name to open, so a file written elsewhere as "программа.ini" is the one read
// and updated, not shadowed by a new "Программа.ini".
std::optional<std::string> FindFileNoCase(const std::string& path);

}  // namespace zelt

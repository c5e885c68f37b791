#pragma once
// Paths are code page 1251 texts; '\' and '/' both separate folders.
#include <cstdint>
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

}  // namespace zelt

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One scratch folder per fuzzing process, for targets that read files.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace zelt::fuzz {

// Removed when the process ends normally.
inline const std::string& ScratchFolder() {
  struct Folder {
    std::string path;
    Folder() {
      const auto folder = std::filesystem::temp_directory_path() / ("zelt-fuzz-" + std::to_string(::getpid()));
      std::filesystem::create_directories(folder);
      path = folder.string();
    }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Folder folder;
  return folder.path;
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zelt::fuzz

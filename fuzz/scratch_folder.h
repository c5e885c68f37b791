// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One scratch folder per fuzzing process, for targets that read files. Paths
// are UTF-8, as the core's are.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace zelt::fuzz {

// A narrow std::filesystem path would be read in the ANSI code page on Windows.
inline std::filesystem::path FsPath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Removed when the process ends normally.
inline const std::string& ScratchFolder() {
  struct Folder {
    std::string path;
    Folder() {
      std::random_device seed;
      std::filesystem::path folder;
      do {
        folder = std::filesystem::temp_directory_path() / ("zelt-fuzz-" + std::to_string(seed()));
      } while (!std::filesystem::create_directories(folder));
      const std::u8string text = folder.u8string();
      path.assign(text.begin(), text.end());
    }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(FsPath(path), ignored);
    }
  };
  static const Folder folder;
  return folder.path;
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream(FsPath(path), std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zelt::fuzz

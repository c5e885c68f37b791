// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/temporary_names.h"

#include <charconv>

namespace zelt::os::detail {

std::string TemporaryPrefix(const std::string& name) { return "." + name + "."; }

std::string TemporaryName(const std::string& name, std::uint64_t pid, unsigned counter) {
  return TemporaryPrefix(name) + std::to_string(pid) + "." + std::to_string(counter);
}

std::optional<std::uint64_t> WriterOf(std::string_view rest) {
  const std::size_t dot = rest.find('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  std::uint64_t pid = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + dot, pid);
  if (ec != std::errc() || end != rest.data() + dot || pid == 0) return std::nullopt;
  return pid;
}

// A name of six small letters ("backup") may be the player's own file: it is
// left alone.
bool IsOldStyleTemporary(std::string_view rest) {
  if (rest.size() != 6) return false;
  bool notAWord = false;
  for (char c : rest) {
    const bool lower = c >= 'a' && c <= 'z';
    if (!lower && !(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z')) return false;
    notAWord = notAWord || !lower;
  }
  return notAWord;
}

}  // namespace zelt::os::detail

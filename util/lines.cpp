// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/lines.h"

#include <string_view>

namespace zelt {
namespace {

constexpr std::string_view kLineBreak = "\r\n";

}  // namespace

// Sums the sizes first so the text is allocated once; every line, the last one too, gets CR LF,
// and an empty list gives the empty text.
std::string JoinLines(const LineList& lines) {
  std::size_t size = 0;
  for (const auto& line : lines) size += line.size() + kLineBreak.size();
  std::string text;
  text.reserve(size);
  for (const auto& line : lines) {
    text += line;
    text += kLineBreak;
  }
  return text;
}

LineList SplitLines(const std::string& text) {
  // Whatever follows the first NUL is dropped; with no NUL, find gives npos and substr keeps the
  // whole text.
  const std::string_view rest = std::string_view(text).substr(0, text.find('\0'));
  LineList lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c != '\r' && c != '\n') continue;
    lines.emplace_back(rest.substr(start, i - start));
    // CR followed at once by LF counts as one break, so a, CR, LF, b gives lines a and b with no
    // empty line between them.
    if (c == '\r' && i + 1 < rest.size() && rest[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < rest.size()) lines.emplace_back(rest.substr(start));
  return lines;
}

std::string LineAt(const LineList& list, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
  return list[static_cast<std::size_t>(index)];
}

}  // namespace zelt

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/text.h"

#include <algorithm>

namespace zelt {

// Keeps only bytes found in `allowed`, drops each '-' after the first position, keeps just the
// first comma, then trims a comma at the start (or right after a leading minus) and at the end;
// for example "x-1,2,3-" with digits, '-' and ',' allowed becomes "-1,2,3", then "-1,23".
std::string FilterToChars(const std::string& text, const std::string& allowed) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text) {
    if (allowed.find(c) != std::string::npos) kept += c;
  }

  // A minus sign counts only in front of what survived the filter.
  std::string result;
  result.reserve(kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i == 0 || kept[i] != '-') result += kept[i];
  }

  const std::size_t firstComma = result.find(',');
  if (firstComma != std::string::npos) {
    std::string oneComma = result.substr(0, firstComma + 1);
    for (std::size_t i = firstComma + 1; i < result.size(); ++i) {
      if (result[i] != ',') oneComma += result[i];
    }
    result = std::move(oneComma);
    if (result.size() >= 2 && result[0] == '-' && result[1] == ',') {
      result.erase(1, 1);
    } else if (result[0] == ',') {
      result.erase(0, 1);
    }
    // Trimming can leave "-" or nothing, as "," does, which the check below turns into "0".
    if (!result.empty() && result.back() == ',') result.pop_back();
  }

  if (result.empty() || result == "-") return "0";
  return result;
}

// toPass counts the separators still to cross; characters are counted only while it is 1, so for
// "a;bc;d" with field 2 start becomes 2, length 2, and "bc" is returned. A field beyond the last
// separator yields the empty text.
std::string ExtractField(const std::string& text, std::uint8_t field, char separator) {
  int toPass = field == 0 ? 1 : field;
  std::size_t start = 0;
  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == separator) {
      --toPass;
      if (toPass == 1) start = i + 1;
      if (toPass == 0) break;
    } else if (toPass == 1) {
      ++length;
    }
  }
  return text.substr(start, length);
}

// Only the space byte is trimmed, not tabs or line breaks.
std::string TrimSpaces(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string LowerCaseCp1251(const std::string& text) {
  std::string result = text;
  for (char& c : result) {
    const auto b = static_cast<unsigned char>(c);
    // Adds 0x20 to ASCII capitals and to the bytes 0xC0–0xDF, the code page 1251 capital block;
    // all other bytes are kept.
    if ((b >= 0x41 && b <= 0x5A) || (b >= 0xC0 && b <= 0xDF)) c = static_cast<char>(b + 0x20);
  }
  return result;
}

bool IsOneOfTexts(const std::string& text, const std::vector<std::string>& list) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

// With {"a"}, "%s=%d%%" gives "a=%d%%"; "%%" is not an escape.
std::string FillPattern(const std::string& pattern, const std::vector<std::string>& values) {
  std::string result;
  result.reserve(pattern.size());
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const bool placeholder =
        pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 's' || pattern[i + 1] == 'd');
    if (placeholder && next < values.size()) {
      result += values[next++];
      // Skips the 's' or 'd' that the value replaced.
      ++i;
    } else {
      // A stray '%', or a placeholder without a value left, stays as written.
      result += pattern[i];
    }
  }
  return result;
}

}  // namespace zelt

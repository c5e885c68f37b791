// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The text routines the settings file's values and lines go through, on any
// bytes: field extraction against a plain split, and the other routines
// against the properties their callers rely on.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "settings/text_file.h"
#include "util/text.h"

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == separator) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

void CheckExtractField(const std::string& text, std::uint8_t field, char separator) {
  const std::vector<std::string> fields = Split(text, separator);
  const std::size_t index = field == 0 ? 0 : field - 1u;
  FUZZ_CHECK(zelt::ExtractField(text, field, separator) == (index < fields.size() ? fields[index] : ""));
}

void CheckFilterToChars(const std::string& text, const std::string& allowed) {
  const std::string result = zelt::FilterToChars(text, allowed);
  FUZZ_CHECK(!result.empty());
  if (result == "0") return;
  FUZZ_CHECK(result != "-");
  for (std::size_t i = 0; i < result.size(); ++i) {
    FUZZ_CHECK(allowed.find(result[i]) != std::string::npos);
    FUZZ_CHECK(result[i] != '-' || i == 0);
  }
  const std::size_t comma = result.find(',');
  if (comma != std::string::npos) {
    FUZZ_CHECK(result.find(',', comma + 1) == std::string::npos);
    FUZZ_CHECK(comma != 0 && comma + 1 != result.size() && !(comma == 1 && result[0] == '-'));
  }
}

void CheckTrimAndLowerCase(const std::string& text) {
  const std::string trimmed = zelt::TrimSpaces(text);
  const std::size_t first = text.find_first_not_of(' ');
  FUZZ_CHECK(trimmed == (first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1)));

  const std::string lower = zelt::LowerCaseCp1251(text);
  FUZZ_CHECK(lower.size() == text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    const bool capital = (b >= 0x41 && b <= 0x5A) || (b >= 0xC0 && b <= 0xDF);
    FUZZ_CHECK(static_cast<unsigned char>(lower[i]) == (capital ? b + 0x20 : b));
  }
}

// Lines come back as they went in, whatever bytes the file holds.
void CheckLines(const std::string& text) {
  const zelt::LineList lines = zelt::SplitLines(text);
  for (const std::string& line : lines) {
    FUZZ_CHECK(line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
  }
  FUZZ_CHECK(zelt::SplitLines(zelt::JoinLines(lines)) == lines);
}

// A value is never read as a pattern: each placeholder takes one value whole.
void CheckFillPattern(const std::string& value) {
  FUZZ_CHECK(zelt::FillPattern("%s :> %s", {value, value}) == value + " :> " + value);
  FUZZ_CHECK(zelt::FillPattern("[%d]", {value}) == "[" + value + "]");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t field = data[0];
  const char separator = static_cast<char>(data[1]);
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  CheckExtractField(text, field, separator);
  CheckExtractField(text, field, '|');
  CheckFilterToChars(text, "0123456789-");
  CheckFilterToChars(text, "0123456789-,");
  CheckTrimAndLowerCase(text);
  CheckLines(text);
  CheckFillPattern(text);
  return 0;
}

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text routines on code page 1251 byte strings.
#include <cstdint>
#include <string>
#include <vector>

namespace zelt {

// Never returns the empty text ("0" instead).
std::string FilterToChars(const std::string& text, const std::string& allowed);
// Fields counted from 1; field 0 is taken as 1.
std::string ExtractField(const std::string& text, std::uint8_t field, char separator);
std::string TrimSpaces(const std::string& text);
std::string LowerCaseCp1251(const std::string& text);
bool IsOneOfTexts(const std::string& text, const std::vector<std::string>& list);

// Replaces each "%s" and "%d" in `pattern` by the next of `values` (numbers
// come as IntToText), in one pass: a value is never read as a pattern itself.
std::string FillPattern(const std::string& pattern, const std::vector<std::string>& values);

}  // namespace zelt

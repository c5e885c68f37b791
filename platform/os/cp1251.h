// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Code page 1251 <-> Unicode. The program's texts and files are code page 1251
// bytes; the file system names and our source literals are UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace zelt::os {

// Every byte decodes (0x98, unassigned in the code page, maps to U+0098).
char32_t Cp1251ToUnicode(unsigned char byte);
// nullopt for a character the code page lacks.
std::optional<unsigned char> UnicodeToCp1251(char32_t ch);

std::string Cp1251ToUtf8(std::string_view cp1251);
// A character the code page lacks, or a malformed UTF-8 sequence, becomes '?'.
std::string Utf8ToCp1251(std::string_view utf8);
// As above, but nullopt instead of any '?' substitution: for names that must
// round-trip exactly (file names on disk).
std::optional<std::string> Utf8ToCp1251Exact(std::string_view utf8);

}  // namespace zelt::os

// Our own texts are written in UTF-8 and turned into the program's code page here.
inline std::string operator""_cp(const char* s, std::size_t n) {
  return zelt::os::Utf8ToCp1251(std::string_view(s, n));
}

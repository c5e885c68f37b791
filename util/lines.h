// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line list: an ordered list of code page 1251 lines, and its text form,
// in which every line ends with CR LF.
#include <cstdint>
#include <string>
#include <vector>

namespace zelt {

using LineList = std::vector<std::string>;

// Every line followed by CR LF.
std::string JoinLines(const LineList& lines);
// Breaks at CR LF, lone CR or lone LF; a NUL ends the text.
LineList SplitLines(const std::string& text);

// The line at `index`, or the empty text outside the list.
std::string LineAt(const LineList& list, std::int32_t index);

}  // namespace zelt

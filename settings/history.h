// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history log: one line per event, formats byte-exact in code page 1251.
#include <cstdint>
#include <string>

#include "game/rules.h"

namespace zelt {

// The history log in the program's data folder (native path).
std::string HistoryPathFor(const std::string& folder);
// Creates the log empty when the case-blind search does not find it; never
// truncates a file that is there.
void PrepareHistoryLog(const std::string& path);

// Each entry is one line for AppendTextLine. Names and numbers go in as they
// are: a name holding "%s" or ":>" is written as typed.
std::string PlayerEntry(const std::string& name, const std::string& stamp);
std::string ParametersEntry(const GameSettings& s);
std::string WinEntry();
std::string LossEntry(std::int32_t dd0, std::int32_t dd1);

}  // namespace zelt

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "game/rules.h"
#include "settings/text_file.h"

namespace zelt {

// The settings file in the program's data folder (native path).
std::string SettingsPathFor(const std::string& folder);

// Nine short lines are all the file is meant to hold: what lies past the first
// mebibyte is treated as absent, so a huge file neither delays the start nor
// fills the memory.
inline constexpr std::size_t kSettingsReadLimit = std::size_t{1} << 20;

struct SettingsKey {
  std::string_view key, defaultValue;
};
// The six keys in the order of the file, each with the value a file that
// lacks the key gives it.
inline constexpr std::array<SettingsKey, 6> kSettingsKeys{{
    {"dlinax=", "600"},
    {"dlinay=", "500"},
    {"p0=", "0|100"},
    {"p1=", "200|0"},
    {"polosa0=", "500|0|20"},
    {"polosa1=", "0|450|20"},
}};

// The nine lines of the file: a title line, an empty line, a section line and
// the six key lines, each keeping the value text `loaded` holds for its key.
// `title` is the application title (code page 1251).
LineList NormalisedSettingsLines(const LineList& loaded, const std::string& title);

// Loads the file into `list`, rebuilds the nine lines and writes them back;
// the result is whether they were written. When the file exists but cannot be
// read, `list` gets the defaults and the file is left untouched (result false):
// only the settings dialog writes it then.
bool NormaliseSettingsFile(LineList& list, const std::string& path, const std::string& title);

// Fills `settings` key by key; throws ConversionError, leaving the fields not
// yet read as they were.
void ReadGameSettings(const LineList& list, GameSettings& settings);

}  // namespace zelt

#pragma once
#include <string>

#include "game/rules.h"
#include "settings/text_file.h"

namespace zelt {

std::string SettingsPathFor(const std::string& exeDir);  // exeDir + "\Программа.ini"

// Loads the file into `list`, rebuilds the nine lines and writes them back.
// `title` is the application title (code page 1251). When the file exists but
// cannot be read, `list` gets the defaults and the file is left untouched;
// the result then is false.
bool NormaliseSettingsFile(LineList& list, const std::string& path, const std::string& title);

// Fills `settings` key by key; throws ConversionError, leaving the fields not
// yet read as they were.
void ReadGameSettings(const LineList& list, GameSettings& settings);

}  // namespace zelt

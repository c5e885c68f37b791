// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_file.h"

#include "platform/os/cp1251.h"
#include "platform/os/os.h"
#include "util/numbers.h"
#include "util/paths.h"
#include "util/text.h"

namespace zelt {
namespace {

// The key and default are copied to std::string for ReadKeyValue.
std::string ValueOf(const LineList& list, const SettingsKey& k) {
  return ReadKeyValue(list, std::string(k.key), std::string(k.defaultValue));
}

}  // namespace

std::string SettingsPathFor(const std::string& folder) { return folder + os::kPathSeparator + "Программа.ini"; }

LineList NormalisedSettingsLines(const LineList& loaded, const std::string& title) {
  LineList lines{
      FillPattern("[Программа: %s]"_cp, {title}),
      "",
      "[Настройки пользователя программы]"_cp,
  };
  for (const auto& k : kSettingsKeys) {
    // Each key line keeps the loaded text after the key in the last line holding it, or gets the
    // default; all other loaded lines are dropped.
    lines.push_back(ComposeKeyLine(loaded, std::string(k.key), std::string(k.defaultValue)));
  }
  return lines;
}

bool NormaliseSettingsFile(LineList& list, const std::string& path, const std::string& title) {
  LineList loaded;
  // A missing file fails to load too but is found by neither check, so it falls through and is
  // created with the defaults.
  if (!LoadTextFile(loaded, path, kSettingsReadLimit) && (os::PathExists(path) || FindFileNoCase(path))) {
    // Writing the defaults now would destroy settings we merely failed to read.
    list = NormalisedSettingsLines({}, title);
    // The list still holds defaults usable for this run.
    return false;
  }
  list = NormalisedSettingsLines(loaded, title);
  // True only when the nine lines were written.
  return SaveTextFile(list, path);
}

void ReadGameSettings(const LineList& list, GameSettings& settings) {
  // Field by field, so that a conversion error leaves the rest as they were.
  settings.dlinax = ParseLooseInt32(ValueOf(list, kSettingsKeys[0]));
  settings.dlinay = ParseLooseInt32(ValueOf(list, kSettingsKeys[1]));

  const std::string p0 = ValueOf(list, kSettingsKeys[2]);
  settings.p0.x = ParseLooseInt32(ExtractField(p0, 1, '|'));
  settings.p0.y = ParseLooseInt32(ExtractField(p0, 2, '|'));
  const std::string p1 = ValueOf(list, kSettingsKeys[3]);
  settings.p1.x = ParseLooseInt32(ExtractField(p1, 1, '|'));
  settings.p1.y = ParseLooseInt32(ExtractField(p1, 2, '|'));

  const std::string polosa0 = ValueOf(list, kSettingsKeys[4]);
  // Fields 1, 2 and 3 are x, y and width, the order in which the settings dialog writes them.
  settings.polosa0.x = ParseLooseInt32(ExtractField(polosa0, 1, '|'));
  settings.polosa0.y = ParseLooseInt32(ExtractField(polosa0, 2, '|'));
  settings.polosa0.width = ParseLooseInt32(ExtractField(polosa0, 3, '|'));
  const std::string polosa1 = ValueOf(list, kSettingsKeys[5]);
  settings.polosa1.x = ParseLooseInt32(ExtractField(polosa1, 1, '|'));
  settings.polosa1.y = ParseLooseInt32(ExtractField(polosa1, 2, '|'));
  settings.polosa1.width = ParseLooseInt32(ExtractField(polosa1, 3, '|'));
}

}  // namespace zelt

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A settings file of any bytes through the start of a run: it is normalised
// into its nine lines, written back so that it reads back the same, and read
// into the game's settings, where only the conversion error may escape.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_folder.h"
#include "game/rules.h"
#include "platform/os/cp1251.h"
#include "settings/settings_file.h"
#include "util/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string folder = zelt::fuzz::ScratchFolder();
  const std::string path = zelt::SettingsPathFor(folder);
  zelt::fuzz::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));

  zelt::LineList list;
  FUZZ_CHECK(zelt::NormaliseSettingsFile(list, path, "Зельтавир"_cp));
  FUZZ_CHECK(list.size() == 9);
  for (std::size_t i = 0; i < zelt::kSettingsKeys.size(); ++i) {
    FUZZ_CHECK(list[3 + i].starts_with(zelt::kSettingsKeys[i].key));
  }
  zelt::LineList reread;
  FUZZ_CHECK(zelt::LoadTextFile(reread, path) && reread == list);

  zelt::GameSettings settings;
  try {
    zelt::ReadGameSettings(list, settings);
  } catch (const zelt::ConversionError&) {
    // A digit string beyond 64 bits: the one error that may reach the window.
  }
  return 0;
}

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What exists once per run, owned by the program body and handed to the windows.
#include <string>

#include "game/rules.h"
#include "platform/os/clock.h"
#include "platform/os/random.h"
#include "settings/text_file.h"

namespace zelt {

struct Session {
  std::string title;  // application title, code page 1251
  GameSettings settings;
  GameState game;
  LineList settingsList;
  std::string settingsPath;
  std::string historyPath;
  os::Random* random = nullptr;
  const os::Clock* clock = nullptr;
};

}  // namespace zelt

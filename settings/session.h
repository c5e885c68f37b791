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

// The program gives a run the system clock and the process's random source;
// tests give a clock they set and a seeded source.
struct Session {
  Session(const os::Clock& runClock, os::Random& runRandom) : clock(runClock), random(runRandom) {}

  std::string title;  // application title, code page 1251
  GameSettings settings;
  GameState game;
  LineList settingsList;
  std::string settingsPath;  // native
  std::string historyPath;   // native
  const os::Clock& clock;
  os::Random& random;
};

}  // namespace zelt

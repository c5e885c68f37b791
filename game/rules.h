// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game without any window: geometry, state, and the rules of one game.
#include <cstdint>
#include <string>

#include "platform/os/random.h"

namespace zelt {

struct BarPos {
  std::int32_t x = 0, y = 0;
};
struct Road {
  std::int32_t x = 0, y = 0, width = 0;
};

// Any signed 32-bit values: the settings file is taken as it stands. Starts
// all zero, as before the settings file has been read; a field the file could
// not supply stays 0.
struct GameSettings {
  std::int32_t dlinax = 0, dlinay = 0;
  BarPos p0, p1;
  Road polosa0, polosa1;
};
// The geometry a missing settings file gives: 600 x 500, bars at (0, 100) and
// (200, 0), roads at (500, 0, 20) and (0, 450, 20).
GameSettings DefaultGameSettings();

// The four state texts, code page 1251.
const std::string& StateIdle();     // "0"
const std::string& StatePlaying();  // "игра"
const std::string& StateWon();      // "победа"
const std::string& StateLost();     // "поражение"

struct GameState {
  std::string state = StateIdle();
  std::string playerName;
  std::int32_t speed0 = 0, speed1 = 0;  // 0 = stopped
  std::int32_t dd[2] = {0, 0};
};

enum class MouseButton { Left, Right, Middle };

void NewGame(GameSettings& settings, GameState& game, os::Random& random);
void AdvanceBars(GameSettings& settings, const GameState& game);
// True when this press judged the game.
bool StopBar(const GameSettings& settings, GameState& game, MouseButton button);
// 32-bit two's complement throughout, for every input.
std::int32_t MissDistance(std::int32_t end, std::int32_t nearEdge, std::int32_t width);

}  // namespace zelt

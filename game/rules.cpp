// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules.h"

#include "platform/os/cp1251.h"

namespace zelt {
namespace {

// Settings values are any int32, so sums and differences wrap instead of overflowing.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace

GameSettings DefaultGameSettings() {
  GameSettings s;
  s.dlinax = 600;
  s.dlinay = 500;
  s.p0 = {0, 100};
  s.p1 = {200, 0};
  s.polosa0 = {500, 0, 20};
  s.polosa1 = {0, 450, 20};
  return s;
}

const std::string& StateIdle() {
  static const std::string text = "0";
  return text;
}
const std::string& StatePlaying() {
  static const std::string text = "игра"_cp;
  return text;
}
const std::string& StateWon() {
  static const std::string text = "победа"_cp;
  return text;
}
const std::string& StateLost() {
  static const std::string text = "поражение"_cp;
  return text;
}

// Resets only the coordinate each bar travels along (bar 0 moves in x, bar 1 in y) and gives each
// bar a fresh random speed; the other coordinates and both roads stay as the settings gave them.
void NewGame(GameSettings& settings, GameState& game, os::Random& random) {
  game.state = StatePlaying();
  settings.p0.x = 0;
  settings.p1.y = 0;
  game.speed0 = random.Below(5) + 1;
  game.speed1 = random.Below(5) + 1;
}

void AdvanceBars(GameSettings& settings, const GameState& game) {
  // A bar with speed 0 stays put, so once stopped it no longer moves; positions wrap rather than
  // overflow.
  settings.p0.x = WrapAdd(settings.p0.x, game.speed0);
  settings.p1.y = WrapAdd(settings.p1.y, game.speed1);
}

bool StopBar(const GameSettings& settings, GameState& game, MouseButton button) {
  if (game.state != StatePlaying()) return false;
  // The left button stops bar 1 and the right stops bar 0; the middle button stops neither but
  // still reaches the check below.
  if (button == MouseButton::Left) game.speed1 = 0;
  if (button == MouseButton::Right) game.speed0 = 0;
  // Judging happens only on the press that leaves both speeds zero; the state then leaves
  // "playing", so later presses return false.
  if (game.speed0 != 0 || game.speed1 != 0) return false;

  game.dd[0] = MissDistance(settings.p0.x, settings.polosa0.x, settings.polosa0.width);
  game.dd[1] = MissDistance(settings.p1.y, settings.polosa1.y, settings.polosa1.width);
  // A win needs both bars to end inside their roads.
  game.state = game.dd[0] == 0 && game.dd[1] == 0 ? StateWon() : StateLost();
  return true;
}

std::int32_t MissDistance(std::int32_t end, std::int32_t nearEdge, std::int32_t width) {
  // The hit range is nearEdge+1 through nearEdge+width. With road 0 (500, width 20): end 500 gives
  // a = -1, returned as -1; end 501 gives b = -19, so 0; end 521 gives b = 1, an overshoot of 1.
  const std::int32_t a = WrapSub(WrapSub(end, nearEdge), 1);
  if (a < 0) return a;
  const std::int32_t b = WrapAdd(WrapSub(a, width), 1);
  return b < 0 ? 0 : b;
}

}  // namespace zelt

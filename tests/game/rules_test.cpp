// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/os/cp1251.h"

namespace zelt {
namespace {

// Bounds used by the wrapping rows below.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct MissRow {
  const char* name;
  // end is the bar's last pixel, nearEdge the road's first edge line and width the distance to its
  // far edge line. miss is negative when short, 0 on the road and positive when past.
  std::int32_t end, nearEdge, width, miss;
};

class MissDistanceTest : public ::testing::TestWithParam<MissRow> {};

// Gives one test instance per row, named by the row's name through the lambda at the end of the
// instantiation.
TEST_P(MissDistanceTest, MeasuresHowFarTheLastPixelIsFromTheRoad) {
  const MissRow& r = GetParam();
  EXPECT_EQ(MissDistance(r.end, r.nearEdge, r.width), r.miss);
}

// Edge 500: end 495 gives 495 − 500 − 1 = −6, and end 500 is still −1. Width 20: 530 gives 530 −
// 520 = 10, while ends 501 to 520 give 0. Width 0 has no zero: 500 is −1 and 501 is 1. Width −5:
// 501 gives 501 − 500 + 5 = 6. Speed 5 from 95 skips the only on-road ends, 101 to 103. Wrapping:
// 0 − kMax − 1 is exactly kMin, and kMin − 0 − 1 becomes kMax.
INSTANTIATE_TEST_SUITE_P(Table, MissDistanceTest,
                         ::testing::Values(
                             // The default blue road: edge lines at columns 500 and 520.
                             MissRow{"stopped_before_first_tick", 0, 500, 20, -501},
                             MissRow{"six_short", 495, 500, 20, -6}, MissRow{"two_short", 499, 500, 20, -2},
                             MissRow{"just_before_near_line", 500, 500, 20, -1},
                             MissRow{"on_near_line", 501, 500, 20, 0}, MissRow{"inside", 510, 500, 20, 0},
                             MissRow{"last_inside", 520, 500, 20, 0}, MissRow{"on_far_line", 521, 500, 20, 1},
                             MissRow{"two_past", 522, 500, 20, 2}, MissRow{"ten_past", 530, 500, 20, 10},
                             MissRow{"field_edge", 600, 500, 20, 80}, MissRow{"ran_far_past", 1000, 500, 20, 480},
                             // The default red road: edge lines at rows 450 and 470.
                             MissRow{"red_short", 450, 450, 20, -1}, MissRow{"red_first_on", 451, 450, 20, 0},
                             MissRow{"red_last_on", 470, 450, 20, 0}, MissRow{"red_past", 471, 450, 20, 1},
                             MissRow{"red_ten_past", 480, 450, 20, 10},
                             // Roads of no width can never be hit.
                             MissRow{"w0_499", 499, 500, 0, -2}, MissRow{"w0_500", 500, 500, 0, -1},
                             MissRow{"w0_501", 501, 500, 0, 1}, MissRow{"w0_502", 502, 500, 0, 2},
                             MissRow{"wneg5_499", 499, 500, -5, -2}, MissRow{"wneg5_500", 500, 500, -5, -1},
                             MissRow{"wneg5_501", 501, 500, -5, 6}, MissRow{"wneg5_502", 502, 500, -5, 7},
                             // A road narrower than the speed: ends 95, 100, 105, 110 at speed 5 all miss.
                             MissRow{"narrow_95", 95, 100, 3, -6}, MissRow{"narrow_100", 100, 100, 3, -1},
                             MissRow{"narrow_105", 105, 100, 3, 2}, MissRow{"narrow_110", 110, 100, 3, 7},
                             // Extreme settings wrap as 32-bit two's complement.
                             MissRow{"min_end_wraps_past_near", kMin, 0, 0, 0},
                             MissRow{"max_end_min_near", kMax, kMin, 0, -2}, MissRow{"near_at_max", 0, kMax, 5, kMin},
                             MissRow{"width_min", kMax, 0, kMin, 0}, MissRow{"width_max", kMax, 0, kMax, 0},
                             MissRow{"all_max", kMax, kMax, kMax, -1}, MissRow{"all_min", kMin, kMin, kMin, -1},
                             MissRow{"min_end_wraps_to_far_past", kMin, 0, 1, kMax}),
                         [](const auto& info) { return std::string(info.param.name); });

// Small values keep every subtraction from wrapping. Short gives e − n − 1, so e = n gives −1. On
// the road, n < e ≤ n + w, gives 0. Past gives e − n − w. For w ≤ 0 the on-road range is empty,
// matching the zero-width rows.
TEST(MissDistance, AgreesWithTheClosedFormWhereNothingWraps) {
  for (std::int32_t n = -30; n <= 30; n += 3) {
    for (std::int32_t w = -6; w <= 6; ++w) {
      for (std::int32_t e = -40; e <= 40; ++e) {
        const std::int32_t expected = e <= n ? e - n - 1 : (e <= n + w ? 0 : e - n - w);
        ASSERT_EQ(MissDistance(e, n, w), expected) << "E=" << e << " N=" << n << " W=" << w;
      }
    }
  }
}

// Idle is the text "0"; the others are Russian words in code page 1251 through the _cp literal,
// compared as std::string.
TEST(States, AreTheCodePageTexts) {
  EXPECT_EQ(StateIdle(), "0");
  EXPECT_EQ(StatePlaying(), "игра"_cp);
  EXPECT_EQ(StateWon(), "победа"_cp);
  EXPECT_EQ(StateLost(), "поражение"_cp);
}

// These defaults give the edge lines at column 500 and row 450, 20 wide, used in the MissDistance
// rows.
TEST(DefaultGameSettings, IsTheGeometryOfAMissingSettingsFile) {
  const GameSettings s = DefaultGameSettings();
  EXPECT_EQ(s.dlinax, 600);
  EXPECT_EQ(s.dlinay, 500);
  EXPECT_EQ(s.p0.x, 0);
  EXPECT_EQ(s.p0.y, 100);
  EXPECT_EQ(s.p1.x, 200);
  EXPECT_EQ(s.p1.y, 0);
  EXPECT_EQ(s.polosa0.x, 500);
  EXPECT_EQ(s.polosa0.y, 0);
  EXPECT_EQ(s.polosa0.width, 20);
  EXPECT_EQ(s.polosa1.x, 0);
  EXPECT_EQ(s.polosa1.y, 450);
  EXPECT_EQ(s.polosa1.width, 20);
}

TEST(NewGame, ResetsTheEndsAndDrawsBlueThenRedSpeed) {
  // Fifty seeds. A second generator with the same seed predicts the draws: Below(5) + 1 first for
  // blue and then for red, so swapping the draw order would fail.
  for (std::uint32_t seed = 0; seed < 50; ++seed) {
    GameSettings settings = DefaultGameSettings();
    settings.p0.x = 77;
    settings.p1.y = 88;
    GameState game;
    game.playerName = "Петя"_cp;
    game.dd[0] = -3;
    game.dd[1] = 4;
    os::Random random(seed);
    os::Random reference(seed);

    NewGame(settings, game, random);

    EXPECT_EQ(game.state, StatePlaying());
    // Only the two bar ends are reset; the start row, the road, the distances and the player name
    // stay as they were.
    EXPECT_EQ(settings.p0.x, 0);
    EXPECT_EQ(settings.p1.y, 0);
    EXPECT_EQ(game.speed0, reference.Below(5) + 1) << "seed " << seed;
    EXPECT_EQ(game.speed1, reference.Below(5) + 1) << "seed " << seed;
    EXPECT_EQ(game.dd[0], -3);
    EXPECT_EQ(game.dd[1], 4);
    EXPECT_EQ(game.playerName, "Петя"_cp);
    EXPECT_EQ(settings.p0.y, 100);
    EXPECT_EQ(settings.polosa1.width, 20);
  }
}

TEST(NewGame, SpeedsCoverOneToFive) {
  os::Random random(12345);
  // Indexed by speed. The range asserts end the test before an out-of-range value could index the
  // array.
  bool seen[7] = {};
  for (int i = 0; i < 500; ++i) {
    GameSettings settings = DefaultGameSettings();
    GameState game;
    NewGame(settings, game, random);
    ASSERT_GE(game.speed0, 1);
    ASSERT_LE(game.speed0, 5);
    ASSERT_GE(game.speed1, 1);
    ASSERT_LE(game.speed1, 5);
    seen[game.speed0] = seen[game.speed1] = true;
  }
  // Over 500 games, every speed from 1 to 5 must turn up at least once.
  for (int s = 1; s <= 5; ++s) EXPECT_TRUE(seen[s]) << s;
}

TEST(AdvanceBars, GrowsEachEndByItsSpeedAndWrapsAtTheLimit) {
  GameSettings settings = DefaultGameSettings();
  GameState game;
  game.state = StatePlaying();
  game.speed0 = 5;
  // Speed 0 leaves red fixed: two ticks give 0 + 5 + 5 = 10 for blue and 0 for red.
  game.speed1 = 0;
  AdvanceBars(settings, game);
  AdvanceBars(settings, game);
  EXPECT_EQ(settings.p0.x, 10);
  EXPECT_EQ(settings.p1.y, 0);

  settings.p0.x = kMax - 1;
  settings.p1.y = kMin;
  game.speed1 = -1;  // not from NewGame, but any int32 must stay defined
  AdvanceBars(settings, game);
  // kMax − 1 + 5 wraps to kMin + 3, and kMin − 1 wraps to kMax.
  EXPECT_EQ(settings.p0.x, kMin + 3);
  EXPECT_EQ(settings.p1.y, kMax);
}

// Plays one game: the blue bar stops at `blueStop`, the red one at `redStop`,
// each pressed on the tick its end reaches that value.
struct GameRow {
  const char* name;
  // speed0 and speed1 replace the drawn speeds. Ends start at 0 and grow by their speed, so a stop
  // value must be a multiple of it or the game is never judged. dd0 and dd1 are the expected
  // distances.
  std::int32_t speed0, speed1, blueStop, redStop;
  bool won;
  std::int32_t dd0, dd1;
};

class WholeGameTest : public ::testing::TestWithParam<GameRow> {};

TEST_P(WholeGameTest, JudgesWhenTheSecondBarStops) {
  const GameRow& row = GetParam();
  GameSettings settings = DefaultGameSettings();
  GameState game;
  os::Random random(7);
  // NewGame gives the playing state and zeroed ends before the speeds are replaced.
  NewGame(settings, game, random);
  game.speed0 = row.speed0;
  game.speed1 = row.speed1;

  bool judged = false;
  // The 10,000-tick cap stops a row whose stop values are never reached.
  for (int tick = 0; tick < 10'000 && !judged; ++tick) {
    // A stopped bar has speed 0, so it is not pressed again. Both checks come before the advance,
    // so a bar stops at the value it reached on the previous tick.
    if (game.speed0 != 0 && settings.p0.x == row.blueStop) {
      judged = StopBar(settings, game, MouseButton::Right);
    }
    if (!judged && game.speed1 != 0 && settings.p1.y == row.redStop) {
      judged = StopBar(settings, game, MouseButton::Left);
    }
    if (!judged) AdvanceBars(settings, game);
  }
  ASSERT_TRUE(judged);
  EXPECT_EQ(settings.p0.x, row.blueStop);
  EXPECT_EQ(settings.p1.y, row.redStop);
  EXPECT_EQ(game.state, row.won ? StateWon() : StateLost());
  EXPECT_EQ(game.dd[0], row.dd0);
  EXPECT_EQ(game.dd[1], row.dd1);
}

// red_one_past_loses: blue stops at 505, on the road, and red at 471, 1 past the line at 470, so
// the game is lost. both_stopped_at_once stops both on the first tick at 0: 0 − 500 − 1 = −501 and
// 0 − 450 − 1 = −451.
INSTANTIATE_TEST_SUITE_P(Games, WholeGameTest,
                         ::testing::Values(GameRow{"red_one_past_loses", 5, 3, 505, 471, false, 0, 1},
                                           GameRow{"both_on_road_wins", 5, 2, 505, 470, true, 0, 0},
                                           GameRow{"red_first_then_blue", 3, 5, 519, 455, true, 0, 0},
                                           GameRow{"both_stopped_at_once", 4, 1, 0, 0, false, -501, -451},
                                           GameRow{"blue_short_red_past", 1, 4, 500, 480, false, -1, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

class StopBarTest : public ::testing::Test {
 protected:
  // Seed 1 starts a game; the ends are then set by hand so the outcome does not depend on the
  // drawn speeds.
  void SetUp() override {
    os::Random random(1);
    NewGame(settings_, game_, random);
    // 510 lies within 501 to 520, so blue is on its road.
    settings_.p0.x = 510;  // on the blue road
    settings_.p1.y = 480;  // 10 past the red road
  }
  // Default member initializers run before SetUp uses these.
  GameSettings settings_ = DefaultGameSettings();
  GameState game_;
};

TEST_F(StopBarTest, LeftStopsRedRightStopsBlueMiddleNothing) {
  const std::int32_t blue = game_.speed0;
  EXPECT_FALSE(StopBar(settings_, game_, MouseButton::Middle));
  EXPECT_EQ(game_.speed0, blue);
  EXPECT_NE(game_.speed1, 0);

  // Left stops only red, and it returns false because blue is still moving.
  EXPECT_FALSE(StopBar(settings_, game_, MouseButton::Left));
  EXPECT_EQ(game_.speed0, blue);
  EXPECT_EQ(game_.speed1, 0);

  EXPECT_FALSE(StopBar(settings_, game_, MouseButton::Left)) << "a repeated press judges nothing";
  EXPECT_FALSE(StopBar(settings_, game_, MouseButton::Middle));
  EXPECT_EQ(game_.state, StatePlaying());

  // Right stops the second bar, so this press gives the verdict: blue 0 from its road, red 10
  // past, lost.
  EXPECT_TRUE(StopBar(settings_, game_, MouseButton::Right));
  EXPECT_EQ(game_.state, StateLost());
  EXPECT_EQ(game_.dd[0], 0);
  EXPECT_EQ(game_.dd[1], 10);
}

TEST_F(StopBarTest, PressesOutsideAGameChangeNothing) {
  // The state functions return references, so the loop walks pointers to the three non-playing
  // states.
  for (const std::string* state : {&StateIdle(), &StateWon(), &StateLost()}) {
    game_.state = *state;
    game_.speed0 = 2;
    game_.speed1 = 3;
    game_.dd[0] = 11;
    game_.dd[1] = 12;
    // Left appears twice so that a repeated press is covered too.
    for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Left}) {
      EXPECT_FALSE(StopBar(settings_, game_, b));
    }
    EXPECT_EQ(game_.state, *state);
    EXPECT_EQ(game_.speed0, 2);
    EXPECT_EQ(game_.speed1, 3);
    EXPECT_EQ(game_.dd[0], 11);
    EXPECT_EQ(game_.dd[1], 12);
  }
}

TEST_F(StopBarTest, NoSecondVerdictAfterTheFirst) {
  StopBar(settings_, game_, MouseButton::Left);
  ASSERT_TRUE(StopBar(settings_, game_, MouseButton::Right));
  // Moving blue's end after the verdict must not change dd[0].
  settings_.p0.x = 0;
  EXPECT_FALSE(StopBar(settings_, game_, MouseButton::Right));
  EXPECT_EQ(game_.dd[0], 0) << "the verdict is not recomputed";
}

TEST_F(StopBarTest, NewGameMidGameStartsOverAndKeepsTheLastVerdictsDistances) {
  StopBar(settings_, game_, MouseButton::Left);
  ASSERT_TRUE(StopBar(settings_, game_, MouseButton::Right));
  os::Random random(2);
  NewGame(settings_, game_, random);
  AdvanceBars(settings_, game_);
  StopBar(settings_, game_, MouseButton::Left);

  // This NewGame comes mid-game, after only red was stopped. No verdict was reached, so dd keeps 0
  // and 10 from the first game.
  NewGame(settings_, game_, random);

  EXPECT_EQ(game_.state, StatePlaying());
  EXPECT_EQ(settings_.p0.x, 0);
  EXPECT_EQ(settings_.p1.y, 0);
  // New speeds are drawn from 1 to 5, so neither is 0.
  EXPECT_NE(game_.speed0, 0);
  EXPECT_NE(game_.speed1, 0);
  EXPECT_EQ(game_.dd[0], 0);
  EXPECT_EQ(game_.dd[1], 10);
}

}  // namespace
}  // namespace zelt

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One playing tick of the game window: both bars grown and drawn whole, the
// four road lines over them; with and without the field's repaint.
// Offscreen, so it runs without a display.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "game/game_window.h"
#include "platform/os/clock.h"
#include "platform/os/cp1251.h"
#include "platform/os/random.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/canvas.h"
#include "platform/toolkit/text_bridge.h"

namespace {

using namespace zelt;

struct Game {
  QTemporaryDir dir;
  os::ManualClock clock;
  os::Random random{1};
  Session session{clock, random};
  std::unique_ptr<TForm2> form;

  Game(int width, int height) {
    session.title = "Зельтавир"_cp;
    QFile file(dir.filePath(QStringLiteral("Программа.ini")));
    file.open(QIODevice::WriteOnly);
    file.write("dlinax=" + QByteArray::number(width) + "\r\ndlinay=" + QByteArray::number(height) + "\r\n");
    file.close();
    form = std::make_unique<TForm2>(session, QFile::encodeName(dir.path()).toStdString());
    form->SetNameAsker([] { return "Bench"_cp; });
    form->Timer1()->stop();
    form->show();
    form->Timer1Timer();
    form->N2Click();
    form->Timer1()->stop();
  }

  // Mid-game bars: start over whenever a bar has left the field.
  void Tick() {
    GameSettings& s = session.settings;
    if (s.p0.x > s.dlinax || s.p1.y > s.dlinay) form->N2Click();
    form->Timer1Timer();
  }
};

void BM_PlayingTickDraw(benchmark::State& state) {
  Game game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) game.Tick();
}
BENCHMARK(BM_PlayingTickDraw)->Args({600, 500})->Args({1200, 1000})->Unit(benchmark::kMicrosecond);

// The repaint as the window system would ask for it: the field's paint
// event into a surface of the field's size.
void BM_PlayingTickDrawAndPaint(benchmark::State& state) {
  Game game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  QImage surface(game.form->Label1()->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    game.Tick();
    game.form->Label1()->render(&surface);
  }
}
BENCHMARK(BM_PlayingTickDrawAndPaint)->Args({600, 500})->Args({1200, 1000})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  zelt::tk::SetAppTitle(QStringLiteral("Зельтавир"));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

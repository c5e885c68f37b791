// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The splash and the fade, driven tick by tick; the game window in between
// is closed from inside its modal showing.
#include "app/splash_window.h"

#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "data/pictures.h"
#include "game/game_window.h"
#include "platform/os/clock.h"
#include "platform/os/cp1251.h"
#include "platform/os/random.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/text_bridge.h"

using namespace zelt;

class SplashWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { tk::SetAppTitle(QStringLiteral("Зельтавир")); }

  void splashWaitsThreeSecondsWithTheNoticeHidden() {
    TForm1 form1;
    QCOMPARE(form1.size(), QSize(400, 300));
    QVERIFY(form1.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(form1.Timer1()->interval(), 3000);
    QVERIFY(!form1.Timer1()->isActive());
    QVERIFY(!form1.Timer2()->isActive());
    QCOMPARE(form1.AlphaBlendValue(), 255);
    QVERIFY(!form1.GameShown());
    QCOMPARE(form1.Label1()->text(), QStringLiteral("Программа закрывается..."));
    QCOMPARE(form1.Label1()->geometry(), QRect(8, 160, 384, 37));
    QVERIFY(form1.Label1()->isHidden());
    QCOMPARE(form1.Image1()->geometry(), QRect(0, 0, 400, 300));
  }

  // 255 decrements: the first on the tick that ends the game, 254 on the
  // 5 ms ticks after it; the one that reaches 0 ends the run.
  void fadeTakes255StepsAndThenTerminates() {
    TForm1 form1;
    int terminated = 0;
    form1.SetTerminate([&] { ++terminated; });
    QDialog game;
    form1.SetGameWindow(&game);
    form1.show();

    bool checkedDuringGame = false;
    QTimer::singleShot(0, [&] {
      QVERIFY(game.isVisible());
      QVERIFY(!form1.isVisible());
      QVERIFY(!form1.Timer1()->isActive());
      QCOMPARE(form1.AlphaBlendValue(), 255);
      checkedDuringGame = true;
      game.close();
    });
    form1.Timer1Timer();
    QVERIFY(checkedDuringGame);
    QVERIFY(form1.isVisible());
    QVERIFY(form1.GameShown());
    QCOMPARE(form1.AlphaBlendValue(), 254);
    QCOMPARE(form1.windowOpacity(), 254 / 255.0);
    QCOMPARE(form1.Timer1()->interval(), 5);
    QVERIFY(form1.Timer1()->isActive());
    QCOMPARE(form1.Timer2()->interval(), 500);
    QVERIFY(form1.Timer2()->isActive());
    QVERIFY(form1.Label1()->isHidden());

    for (int tick = 0; tick < 253; ++tick) form1.Timer1Timer();
    QCOMPARE(form1.AlphaBlendValue(), 1);
    QCOMPARE(terminated, 0);
    QVERIFY(!game.isVisible());  // shown once only
    form1.Timer1Timer();
    QCOMPARE(form1.AlphaBlendValue(), 0);
    QCOMPARE(form1.windowOpacity(), 0.0);
    QCOMPARE(terminated, 1);
    QVERIFY(!form1.Timer1()->isActive());
    QVERIFY(!form1.Timer2()->isActive());
  }

  // Hidden for the whole game, the splash keeps no picture; the fade shows
  // the same picture again.
  void pictureIsLetGoDuringTheGameAndBackForTheFade() {
    TForm1 form1;
    form1.SetTerminate([] {});
    QDialog game;
    form1.SetGameWindow(&game);
    form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));
    const QImage splash = form1.Image1()->pixmap().toImage();
    QVERIFY(!splash.isNull());
    bool pictureDuringGame = true;
    QTimer::singleShot(0, [&] {
      pictureDuringGame = !form1.Image1()->pixmap().isNull();
      game.close();
    });
    form1.Timer1Timer();
    QVERIFY(!pictureDuringGame);
    QVERIFY(form1.isVisible());
    QCOMPARE(form1.Image1()->pixmap().toImage(), splash);
    QVERIFY(QTest::qWaitForWindowExposed(&form1));
    QCOMPARE(form1.windowOpacity(), 254 / 255.0);
  }

  // The owner frees the closed game window before the fade begins, and the
  // fade never reaches for it again.
  void gameWindowIsFreedOnceClosedAndTheFadeRunsWithoutIt() {
    TForm1 form1;
    int terminated = 0;
    form1.SetTerminate([&] { ++terminated; });
    auto game = std::make_unique<QDialog>();
    form1.SetGameWindow(game.get());
    int alphaWhenFreed = -1;
    form1.SetGameOver([&] {
      alphaWhenFreed = form1.AlphaBlendValue();
      game.reset();
    });
    form1.show();
    QTimer::singleShot(0, game.get(), &QDialog::close);
    form1.Timer1Timer();
    QVERIFY(!game);
    QCOMPARE(alphaWhenFreed, 255);
    QVERIFY(form1.isVisible());
    for (int tick = 0; tick < 254; ++tick) form1.Timer1Timer();
    QCOMPARE(form1.AlphaBlendValue(), 0);
    QCOMPARE(terminated, 1);
  }

  void noticeBlinksFromTheFirstHalfSecond() {
    TForm1 form1;
    form1.SetTerminate([] {});
    QDialog game;
    form1.SetGameWindow(&game);
    form1.show();
    QTimer::singleShot(0, &game, &QDialog::close);
    form1.Timer1Timer();
    QVERIFY(form1.Label1()->isHidden());
    form1.Timer2Timer();
    QVERIFY(form1.Label1()->isVisible());
    // Whole within its label, at the height it was designed with.
    const QFont font = form1.Label1()->font();
    QCOMPARE(font.pixelSize(), 32);
    QVERIFY(QFontMetrics(font).horizontalAdvance(form1.Label1()->text()) <= form1.Label1()->width());
    form1.Timer2Timer();
    QVERIFY(form1.Label1()->isHidden());
  }

  void closingTheMainWindowEndsTheRunAtOnce() {
    TForm1 form1;
    int terminated = 0;
    form1.SetTerminate([&] { ++terminated; });
    form1.show();
    form1.Timer1()->start();
    form1.close();
    QCOMPARE(terminated, 1);
    QVERIFY(!form1.Timer1()->isActive());
  }

  // "Выход", Alt+F4 and the close box of the real game window all end its
  // modal showing and start the same fade.
  void everyWayOutOfTheGameLeadsToTheFade_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Выход") << 0;
    QTest::newRow("Alt+F4") << 1;
    QTest::newRow("close box") << 2;
  }
  void everyWayOutOfTheGameLeadsToTheFade() {
    QFETCH(int, way);
    QTemporaryDir dir;
    os::ManualClock clock;
    os::Random random(1);
    Session session(clock, random);
    session.title = "Зельтавир"_cp;
    TForm2 form2(session, QFile::encodeName(dir.path()).toStdString());
    form2.SetNameAsker([] { return "Сокол"_cp; });

    TForm1 form1;
    int terminated = 0;
    form1.SetTerminate([&] { ++terminated; });
    form1.SetGameWindow(&form2);
    form1.show();
    QTimer::singleShot(0, [&] {
      QVERIFY(form2.isVisible());
      form2.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&form2));
      if (way == 0) form2.N14()->trigger();
      if (way == 1) QTest::keyClick(&form2, Qt::Key_F4, Qt::AltModifier);
      if (way == 2) form2.close();
    });
    form1.Timer1Timer();
    QVERIFY(!form2.isVisible());
    QVERIFY(form1.isVisible());
    QCOMPARE(form1.AlphaBlendValue(), 254);
    QVERIFY(form1.Timer2()->isActive());
    QCOMPARE(terminated, 0);
  }

  void picturesArePaintedAtTheDevicePixelRatio_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1") << 1.0;
    QTest::newRow("2") << 2.0;
    QTest::newRow("1.5") << 1.5;
  }
  void picturesArePaintedAtTheDevicePixelRatio() {
    QFETCH(qreal, ratio);
    const QPixmap splash = SplashPicture(ratio);
    QCOMPARE(splash.devicePixelRatio(), ratio);
    QCOMPARE(splash.deviceIndependentSize(), QSizeF(400, 300));
    const QImage image = splash.toImage();
    auto at = [&](int x, int y) { return image.pixel(qRound(x * ratio), qRound(y * ratio)); };
    QCOMPARE(at(2, 2), qRgb(255, 255, 255));
    QCOMPARE(at(150, 36), qRgb(0, 0, 255));   // the blue bar near the top
    QCOMPARE(at(52, 60), qRgb(255, 0, 0));    // the red bar near the left
    QCOMPARE(at(200, 237), qRgb(0, 0, 255));  // a blue road line near the bottom
    QCOMPARE(at(357, 20), qRgb(255, 0, 0));   // a red road line near the right

    const QPixmap help = HelpPicture(ratio);
    QCOMPARE(help.deviceIndependentSize(), QSizeF(80, 80));
    QVERIFY(!ProgramIcon().isNull());
  }
};

QTEST_MAIN(SplashWindowTest)
#include "splash_window_test.moc"

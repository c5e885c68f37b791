// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The utility library's start-up, on the program's own application object.
#include "app/startup.h"

#include <QMenu>
#include <QTest>
#include <QToolTip>

#include "platform/os/clock.h"
#include "platform/os/random.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/fonts.h"

using namespace zelt;

class StartupTest : public QObject {
  Q_OBJECT
 private slots:
  void setsTheHintPauseAndSeedsFromTheUtcTimeOfDay_data() {
    QTest::addColumn<quint32>("millis");
    QTest::newRow("midnight") << quint32{0};
    QTest::newRow("13:45:07.250") << quint32{((13 * 60 + 45) * 60 + 7) * 1000 + 250};
    QTest::newRow("last millisecond of the day") << quint32{86'399'999};
  }
  void setsTheHintPauseAndSeedsFromTheUtcTimeOfDay() {
    QFETCH(quint32, millis);
    auto* app = qobject_cast<tk::Application*>(QCoreApplication::instance());
    QVERIFY(app);
    os::ManualClock clock;
    clock.utcMillis = millis;
    os::ProcessRandom().Seed(millis + 1);  // anything else first
    UtilStartup(*app, clock);
    QCOMPARE(app->HintHidePause(), 1'000'000);
    os::Random expected(millis);
    for (int i = 0; i < 8; ++i) QCOMPARE(os::ProcessRandom().Below(5), expected.Below(5));
  }

  // Menus, hints and message boxes take the forms' font, so one face serves
  // the whole program.
  void windowsWithoutAFontOfTheirOwnTakeTheFormsFont() {
    auto* app = qobject_cast<tk::Application*>(QCoreApplication::instance());
    os::ManualClock clock;
    UtilStartup(*app, clock);
    QMenu menu;
    QCOMPARE(menu.font(), tk::WindowFont(11));
    QCOMPARE(QToolTip::font(), tk::WindowFont(11));
  }
};

int main(int argc, char** argv) {
  zelt::tk::Application app(argc, argv);
  StartupTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "startup_test.moc"

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "Параметры..." (F5) with the real settings dialog: the game window shows it
// modally, the dialog is driven from inside the nested loop, and the window
// lays itself out for what was applied.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "game/game_window.h"
#include "game/help_window.h"
#include "platform/os/clock.h"
#include "platform/os/random.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/canvas.h"
#include "platform/toolkit/message_box.h"
#include "platform/toolkit/text_bridge.h"
#include "settings/settings_dialog.h"

using namespace zelt;

namespace {

// Encodes text the way tk::ToCp1251 does, so expected file contents compare byte for byte with
// what the program wrote.
QByteArray Cp1251(const QString& text) { return QByteArray::fromStdString(tk::ToCp1251(text)); }

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  // A marker instead of empty bytes makes a missing file fail both equality and contains checks,
  // and it shows up in the failure output.
  if (!file.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
  return file.readAll();
}

// True only if every pixel is exactly white; returns at the first other pixel, and an empty image
// counts as white.
bool AllWhite(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
  return true;
}

// One run of the program's three windows over a temporary folder.
struct Program {
  // Held by reference: the folder must outlive the Program, and several Programs can run over one
  // folder one after another.
  QTemporaryDir& dir;
  os::ManualClock clock;
  // A fixed seed makes the drawn bar speeds repeat from run to run.
  os::Random random{11};
  // Members are built in declaration order, so clock and random exist before session takes them.
  // They are destroyed in reverse order, so form4 and form3 go before form2.
  Session session{clock, random};
  std::unique_ptr<TForm2> form2;
  std::unique_ptr<TForm3> form3;
  std::unique_ptr<TForm4> form4;

  explicit Program(QTemporaryDir& folder) : dir(folder) {
    session.title = tk::ToCp1251(QStringLiteral("Зельтавир"));
    form2 = std::make_unique<TForm2>(session, QFile::encodeName(dir.path()).toStdString());
    // A fixed answer keeps the name prompt from waiting for input.
    form2->SetNameAsker([] { return tk::ToCp1251(QStringLiteral("Сокол")); });
    form3 = std::make_unique<TForm3>(session, form2.get());
    form4 = std::make_unique<TForm4>(form2.get());
    // Hands the prebuilt dialogs to the game window, so F5 and F1 show these instances.
    form2->SetDialogs(form3.get(), form4.get());
    form2->show();
    // Shown and activated so that key clicks and the tests' active-window waits reach it.
    form2->activateWindow();
  }

  // Presses `key` on the game window; `inside` runs once the modal window is up.
  void PressWhileModal(Qt::Key key, QWidget* modal, const std::function<void()>& inside) {
    bool ran = false;
    // A zero-delay timer fires only when an event loop runs. The key press opens the modal
    // window's nested loop, where it fires, so ran shows that loop was entered. Using modal as the
    // context object drops the timer if that window is destroyed.
    QTimer::singleShot(0, modal, [&] {
      ran = true;
      // inside runs only if the modal window is actually up.
      if (modal->isVisible()) inside();
      modal->close();  // never leave the loop hanging when a check failed
    });
    QTest::keyClick(form2.get(), key);
    QVERIFY(ran);
    // Once the nested loop has returned, the window must be gone.
    QVERIFY(!modal->isVisible());
  }

  QString SettingsFile() const { return dir.filePath(QStringLiteral("Программа.ini")); }
  QString HistoryFile() const { return dir.filePath(QStringLiteral("История.txt")); }
};

}  // namespace

class ParametersMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // Clears any hook left from an earlier slot, so message boxes are captured only in tests that
    // set their own hook.
    tk::SetAppTitle(QStringLiteral("Зельтавир"));
    tk::SetMessageHook(nullptr);
  }

  void OkResizesTheWindowWritesFileAndLog() {
    QTemporaryDir dir;
    Program run(dir);
    QVERIFY(QTest::qWaitForWindowActive(run.form2.get()));
    run.form2->Timer1Timer();  // the name, and the player entry
    run.form2->N2Click();
    // Second tick after the start; the client is then 900x500, 300 wider than the default 600x500
    // field.
    run.form2->Timer1Timer();
    QCOMPARE(run.form2->Client()->size(), QSize(900, 500));

    bool shownValues = false;
    run.PressWhileModal(Qt::Key_F5, run.form3.get(), [&] {
      QCOMPARE(run.session.game.state, StateIdle());  // the game stopped where it was
      // The dialog opens showing the current field width and road width, 600 and 20.
      shownValues = run.form3->Edit1()->text() == "600" && run.form3->Edit8()->text() == "20";
      run.form3->Edit1()->setText("400");
      run.form3->Edit2()->setText("300");
      run.form3->Button1()->click();
    });

    QVERIFY(shownValues);
    QCOMPARE(run.form2->Client()->size(), QSize(700, 300));
    // The same rule as before: 400 + 300 = 700 wide and 300 high. Label2 at 404 sits 4 past the
    // 400 field, and the field picture is cleared to white.
    QCOMPARE(run.form2->Label2()->x(), 404);
    QCOMPARE(run.form2->Label1()->FieldWidth(), 400);
    QVERIFY(AllWhite(run.form2->Label1()->Picture()));
    // The defaults brought within the smaller field.
    QCOMPARE(ReadAll(run.SettingsFile()), Cp1251(QStringLiteral("[Программа: Зельтавир]\r\n"
                                                                "\r\n"
                                                                "[Настройки пользователя программы]\r\n"
                                                                "dlinax=400\r\n"
                                                                "dlinay=300\r\n"
                                                                "p0=0|100\r\n"
                                                                "p1=200|0\r\n"
                                                                "polosa0=376|0|20\r\n"
                                                                "polosa1=0|276|20\r\n")));
    // In the file, road 0 moved from x 500 to 376 and road 1 from y 450 to 276, each 24 short of
    // the new 400 and 300. Log lines end in CRLF. Splitting on '\n' keeps each '\r' and leaves one
    // piece after the last newline, hence the trailing \r in the expected text.
    const QList<QByteArray> log = ReadAll(run.HistoryFile()).split('\n');
    QCOMPARE(log.size(), 3);  // player entry, parameters entry, end
    QCOMPARE(log[1], Cp1251(QStringLiteral("   Параметры: dlinax = 400; dlinay = 300; p0 = (0; 100); "
                                           "p1 = (200; 0); polosa0 = (376; 0; 20); polosa1 = (0; 276; 20)\r")));
  }

  void FailedOkKeepsTheDialogOpenUntilCancel() {
    QTemporaryDir dir;
    Program run(dir);
    QVERIFY(QTest::qWaitForWindowActive(run.form2.get()));
    QStringList boxes;
    // Captures the box texts instead of showing real message boxes, which would wait for a click
    // inside the dialog.
    tk::SetMessageHook([&](const QString&, const QString& text) { boxes << text; });

    bool stayedOpen = false;
    run.PressWhileModal(Qt::Key_F5, run.form3.get(), [&] {
      run.form3->Edit1()->setText("700");
      // A height far beyond any integer range makes OK fail.
      run.form3->Edit2()->setText("99999999999999999999");
      run.form3->Button1()->click();
      stayedOpen = run.form3->isVisible();
      run.form3->Button2()->click();
    });

    QVERIFY(stayedOpen);
    // Exactly one box, so the failed OK was reported once.
    QCOMPARE(boxes.size(), 1);
    // The field width read before the failure is in force, unlimited, and
    // the window takes it on closing.
    QCOMPARE(run.session.settings.dlinax, 700);
    // 700 + 300 = 1000, the same client-width rule as above. The file still has 600 because
    // nothing was written.
    QCOMPARE(run.form2->Client()->width(), 1000);
    QVERIFY(ReadAll(run.SettingsFile()).contains("dlinax=600\r\n"));
    // Removed here too, because the hook captures the local list by reference.
    tk::SetMessageHook(nullptr);
  }

  void RoadOffsetFromFileLivesOnInMemoryButNotInTheFile() {
    QTemporaryDir dir;
    {
      QFile file(dir.filePath(QStringLiteral("Программа.ini")));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("polosa0=500|30|20\r\n");
    }
    {
      Program run(dir);
      QCOMPARE(run.session.settings.polosa0.y, 30);
      QVERIFY(QTest::qWaitForWindowActive(run.form2.get()));
      run.PressWhileModal(Qt::Key_F5, run.form3.get(), [&] { run.form3->Button1()->click(); });
      QCOMPARE(run.session.settings.polosa0.y, 30);
      // OK wrote y as 0, while the value in memory stays 30.
      QVERIFY(ReadAll(run.SettingsFile()).contains("polosa0=500|0|20\r\n"));
    }
    Program next(dir);
    // A fresh run reads the 0 that was written to the file.
    QCOMPARE(next.session.settings.polosa0.y, 0);
  }

  void HelpLeavesTheFieldAsItWas() {
    QTemporaryDir dir;
    Program run(dir);
    QVERIFY(QTest::qWaitForWindowActive(run.form2.get()));
    run.form2->Timer1Timer();
    run.form2->N2Click();
    // Three ticks move the bars so the field has something drawn.
    for (int i = 0; i < 3; ++i) run.form2->Timer1Timer();

    run.PressWhileModal(Qt::Key_F1, run.form4.get(), [&] { run.form4->Button1()->click(); });

    QCOMPARE(run.session.game.state, StateIdle());
    // The picture is not all white: showing help left the drawn bars in place.
    QVERIFY(!AllWhite(run.form2->Label1()->Picture()));
  }

  // "Параметры..." and "Вызов справки..." build their window when first
  // chosen, before any window of theirs exists; later they show the same one.
  void DialogsAreBuiltWhenFirstAskedFor() {
    QTemporaryDir dir;
    Program run(dir);
    QVERIFY(QTest::qWaitForWindowActive(run.form2.get()));
    TForm3* form3 = nullptr;
    TForm4* form4 = nullptr;
    int built3 = 0;
    int built4 = 0;
    // The comma operator counts the build and then returns the new window, which is also kept in
    // form3 or form4 for the checks.
    run.form2->SetDialogMakers([&] { return ++built3, form3 = new TForm3(run.session, run.form2.get()); },
                               [&] { return ++built4, form4 = new TForm4(run.form2.get()); });
    run.form2->Timer1Timer();
    run.form2->N2Click();
    run.form2->Timer1Timer();

    // The second pass must show the same windows, so the build counts stay at 1.
    for (int press = 1; press <= 2; ++press) {
      QString shownWidth, helpTitle;
      bool helpHasText = false;
      ShowAndClose(run.form2->N5(), [&](QWidget* modal) {
        QCOMPARE(modal, form3);
        shownWidth = form3->Edit1()->text();
        form3->Button2()->click();
      });
      // Opening the parameters stops the running game.
      QCOMPARE(run.session.game.state, StateIdle());
      ShowAndClose(run.form2->N16(), [&](QWidget* modal) {
        QCOMPARE(modal, form4);
        helpTitle = form4->windowTitle();
        helpHasText = form4->Memo1()->toPlainText().startsWith(QStringLiteral("Игра \"Зельтавир\""));
        form4->Button1()->click();
      });
      QCOMPARE(built3, 1);
      QCOMPARE(built4, 1);
      QCOMPARE(shownWidth, QStringLiteral("600"));
      QCOMPARE(helpTitle, QStringLiteral("Справка по программе \"Зельтавир\""));
      QVERIFY(helpHasText);
      // The built windows have the game window as their parent.
      QCOMPARE(form3->parentWidget(), run.form2.get());
      QCOMPARE(form4->parentWidget(), run.form2.get());
    }
  }

 private:
  // Chooses the menu item; `inside` gets the modal window it opens.
  static void ShowAndClose(QAction* item, const std::function<void(QWidget*)>& inside) {
    bool ran = false;
    // Works like PressWhileModal, but the modal window is looked up because windows made by the
    // makers are not known before the trigger.
    QTimer::singleShot(0, item, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      ran = modal != nullptr;
      if (!ran) return;
      inside(modal);
      modal->close();  // never leave the loop hanging when a check failed
    });
    // trigger() runs the item's handlers at once, and the nested modal loop runs inside it.
    item->trigger();
    QVERIFY(ran);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }
};

// QTEST_MAIN supplies main(), creating the application object and running each private slot.
QTEST_MAIN(ParametersMenuTest)
#include "parameters_menu_test.moc"

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_dialog.h"

#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <memory>

#include "game/rules.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/message_box.h"
#include "platform/toolkit/text_bridge.h"
#include "settings/session.h"

using zelt::TForm3;

namespace {

using Texts = std::array<QString, 8>;  // Edit1 .. Edit8
// dlinax, dlinay, p0.y, p1.x, polosa0.x, polosa0.width, polosa1.y, polosa1.width
using Values = std::array<int, 8>;

// Encodes Qt text with the program's own conversion, so expected file bytes match what the dialog
// writes.
QByteArray Cp1251(const QString& text) { return QByteArray::fromStdString(zelt::tk::ToCp1251(text)); }

// An unreadable or absent file yields "<missing>" rather than empty bytes, so a missing file
// cannot pass a comparison against an empty expectation.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
  return file.readAll();
}

// A settings file as the program leaves it at start, with the defaults.
zelt::LineList NineLines() {
  // Heading lines go through ToCp1251 because the list holds file bytes; the key lines are plain
  // ASCII and need no conversion.
  return {zelt::tk::ToCp1251(QStringLiteral("[Программа: Зельтавир]")),
          "",
          zelt::tk::ToCp1251(QStringLiteral("[Настройки пользователя программы]")),
          "dlinax=600",
          "dlinay=500",
          "p0=0|100",
          "p1=200|0",
          "polosa0=500|0|20",
          "polosa1=0|450|20"};
}

// One run's session in a folder of its own, and its settings dialog.
struct Rig {
  // Each Rig gets a fresh temporary folder, so the settings and history files start absent in
  // every test.
  QTemporaryDir dir;
  // Members initialise in declaration order, so clock and random must be declared before session,
  // which is built from them.
  zelt::os::ManualClock clock;
  zelt::os::Random random{3};
  zelt::Session session{clock, random};
  std::unique_ptr<TForm3> form;
  // The message hook records box texts here instead of showing them, so tests can check that none
  // or exactly one appeared.
  QStringList boxes;  // texts handed to the message hook

  Rig() {
    session.title = zelt::tk::ToCp1251(QStringLiteral("Зельтавир"));
    session.settings = zelt::DefaultGameSettings();
    session.settingsList = NineLines();
    // QFile::encodeName turns the Unicode path into native file-name bytes, the form the session's
    // std::string paths use.
    session.settingsPath = QFile::encodeName(SettingsFile()).toStdString();
    session.historyPath = QFile::encodeName(HistoryFile()).toStdString();
    form = std::make_unique<TForm3>(session);
    // The hook captures this, so it is reset in the destructor; otherwise a later message would
    // call into a destroyed Rig.
    zelt::tk::SetMessageHook([this](const QString&, const QString& text) { boxes << text; });
  }
  ~Rig() { zelt::tk::SetMessageHook(nullptr); }

  QString SettingsFile() const { return dir.filePath(QStringLiteral("Программа.ini")); }
  QString HistoryFile() const { return dir.filePath(QStringLiteral("История.txt")); }

  // Texts[i] goes into Edit(i + 1), the same order as the Values fields.
  void Type(const Texts& texts) {
    QLineEdit* edits[] = {form->Edit1(), form->Edit2(), form->Edit3(), form->Edit4(),
                          form->Edit5(), form->Edit6(), form->Edit7(), form->Edit8()};
    for (std::size_t i = 0; i < texts.size(); ++i) edits[i]->setText(texts[i]);
  }
  // Reads the eight fields the edits map to, in the order of the Values comment.
  Values Settings() const {
    const zelt::GameSettings& s = session.settings;
    return {s.dlinax, s.dlinay, s.p0.y, s.p1.x, s.polosa0.x, s.polosa0.width, s.polosa1.y, s.polosa1.width};
  }
  QStringList EditTexts() const {
    return {form->Edit1()->text(), form->Edit2()->text(), form->Edit3()->text(), form->Edit4()->text(),
            form->Edit5()->text(), form->Edit6()->text(), form->Edit7()->text(), form->Edit8()->text()};
  }
};

// Joining all eight numbers into one string makes a QCOMPARE failure print every value, not just a
// mismatch flag.
QString Show(const Values& v) {
  QStringList parts;
  for (int x : v) parts << QString::number(x);
  return parts.join(u' ');
}

}  // namespace

// QTest::addColumn and QFETCH need these std::array types registered as metatypes.
Q_DECLARE_METATYPE(Texts)
Q_DECLARE_METATYPE(Values)

class SettingsDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before all test slots; the title is set so message boxes and windows have it.
  void initTestCase() { zelt::tk::SetAppTitle(QStringLiteral("Зельтавир")); }

  void ApplyLimitsValues_data() {
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<Values>("expected");
    const QString big = QStringLiteral("99999");
    // Empty edits leave every field at its lower limit: 400, 300, 0, 0, 100, 3, 80, 3.
    QTest::newRow("all edits empty give every lower limit") << Texts{} << Values{400, 300, 0, 0, 100, 3, 80, 3};
    // The upper limits chain: polosa0.x tops at 1200 - 50 - 4 = 1146 and polosa1.y at 1000 - 50 -
    // 4 = 946, then p1.x at 1146 - 16 = 1130 and p0.y at 946 - 16 = 930.
    QTest::newRow("every edit over every upper limit")
        << Texts{big, big, big, big, big, big, big, big} << Values{1200, 1000, 930, 1130, 1146, 50, 946, 50};
    // With the field at 400 by 300 the chain gives 400 - 50 - 4 = 346, 346 - 16 = 330, 300 - 50 -
    // 4 = 246 and 246 - 16 = 230, so later limits use the already limited size and widths.
    QTest::newRow("upper bounds follow the limited field and widths")
        << Texts{"400", "300", big, big, big, big, big, big} << Values{400, 300, 230, 330, 346, 50, 246, 50};
    QTest::newRow("blue road beyond the default field: 600 - 20 - 4")
        << Texts{"600", "500", "100", "200", "590", "20", "450", "20"} << Values{600, 500, 100, 200, 576, 20, 450, 20};
    QTest::newRow("blue bar below the red road: 450 - 16")
        << Texts{"600", "500", "460", "200", "500", "20", "450", "20"} << Values{600, 500, 434, 200, 500, 20, 450, 20};
    QTest::newRow("red bar right of the blue road: 500 - 16")
        << Texts{"600", "500", "100", "485", "500", "20", "450", "20"} << Values{600, 500, 100, 484, 500, 20, 450, 20};
    // Both -5 and INT32_MIN rise to the lower limit 0.
    QTest::newRow("negative rows and columns give 0")
        << Texts{"600", "500", "-5", "-2147483648", "500", "20", "450", "20"}
        << Values{600, 500, 0, 0, 500, 20, 450, 20};
    // 4294967696 is 2^32 + 400; its low 32 bits give 400, under p0.y's limit of 450 - 16 = 434.
    QTest::newRow("2^32 + 400 keeps its low 32 bits")
        << Texts{"600", "500", "4294967696", "200", "500", "20", "450", "20"}
        << Values{600, 500, 400, 200, 500, 20, 450, 20};
    // 2147483648 and 4294967295 wrap to -2147483648 and -1 and rise to 400 and 300; the width's
    // low 32 bits read as -1 and rise to 3, so polosa0.x tops at 400 - 20 - 4 = 376 and polosa1.y
    // at 300 - 3 - 4 = 293.
    QTest::newRow("low 32 bits read as signed numbers")
        << Texts{"2147483648", "4294967295", "100", "200", "500", "20", "450", "9223372036854775807"}
        << Values{400, 300, 100, 200, 376, 20, 293, 3};
    QTest::newRow("the smallest 32-bit value everywhere")
        << Texts{"-2147483648", "-2147483648", "-2147483648", "-2147483648",
                 "-2147483648", "-2147483648", "-2147483648", "-2147483648"}
        << Values{400, 300, 0, 0, 100, 3, 80, 3};
    QTest::newRow("the largest 32-bit value everywhere")
        << Texts{"2147483647", "2147483647", "2147483647", "2147483647",
                 "2147483647", "2147483647", "2147483647", "2147483647"}
        << Values{1200, 1000, 930, 1130, 1146, 50, 946, 50};
    // Only digits and minus signs count: "7 0 0" gives 700, "1.5" gives 15, "x-1" gives -1 and
    // rises to 300, and "2o" gives 2 and rises to 3, which caps polosa1.y at 300 - 3 - 4 = 293.
    QTest::newRow("loose texts read by their digits and minus")
        << Texts{"7 0 0", "x-1", "абв", "1.5", "50-0", "20", "4-5-0", "2o"} << Values{700, 300, 0, 15, 500, 20, 293, 3};
  }
  void ApplyLimitsValues() {
    QFETCH(Texts, texts);
    QFETCH(Values, expected);
    Rig rig;
    // These four are set to nonzero values so the final checks prove that Apply leaves them in
    // memory, even though the file writes them as 0.
    rig.session.settings.p0.x = 7;
    rig.session.settings.p1.y = 8;
    rig.session.settings.polosa0.y = 30;
    rig.session.settings.polosa1.x = 9;
    rig.form->show();
    rig.Type(texts);
    // Captured so that, after Apply, the edits are shown to keep the typed text rather than the
    // limited values.
    const QStringList typed = rig.EditTexts();

    rig.form->Button3()->click();

    QCOMPARE(Show(rig.Settings()), Show(expected));
    // Limiting a value is silent: no message box.
    QVERIFY(rig.boxes.isEmpty());
    // The edits keep what was typed; the coordinates the file holds as 0 keep
    // their values in memory.
    QCOMPARE(rig.EditTexts(), typed);
    QCOMPARE(rig.session.settings.p0.x, 7);
    QCOMPARE(rig.session.settings.p1.y, 8);
    QCOMPARE(rig.session.settings.polosa0.y, 30);
    QCOMPARE(rig.session.settings.polosa1.x, 9);
    QVERIFY(rig.form->isVisible());
  }

  void ApplyWritesSettingsFileAndParametersEntry() {
    Rig rig;
    rig.session.settings.polosa0.y = 30;
    rig.form->show();
    // A width of 0 rises to 3, and p1.x 9999 is capped at polosa0.x minus 16, 300 - 16 = 284, as
    // the file and entry below show.
    rig.Type({"700", "400", "120", "9999", "300", "0", "250", "15"});

    rig.form->Button3()->click();

    const QByteArray settings =
        Cp1251(QStringLiteral("[Программа: Зельтавир]\r\n"
                              "\r\n"
                              "[Настройки пользователя программы]\r\n"
                              "dlinax=700\r\n"
                              "dlinay=400\r\n"
                              "p0=0|120\r\n"
                              "p1=284|0\r\n"
                              "polosa0=300|0|3\r\n"
                              "polosa1=0|250|15\r\n"));
    QCOMPARE(ReadAll(rig.SettingsFile()), settings);
    const QByteArray entry =
        Cp1251(QStringLiteral("   Параметры: dlinax = 700; dlinay = 400; p0 = (0; 120); p1 = (284; 0); "
                              "polosa0 = (300; 0; 3); polosa1 = (0; 250; 15)\r\n"));
    QCOMPARE(ReadAll(rig.HistoryFile()), entry);
    QCOMPARE(rig.session.settings.polosa0.y, 30);
  }

  void ApplyRewritesOnlyTheKeyLines() {
    Rig rig;
    // Apply updates lines in place: "xx dlinax=1" becomes dlinax=600, "p0=5" is left alone while
    // "p0=0|1|2" takes the new p0, and keys with no line are appended in order after the rest.
    rig.session.settingsList = {"note", "xx dlinax=1", "p0=5", "p0=0|1|2"};
    rig.form->show();
    rig.Type({"600", "500", "100", "200", "500", "20", "450", "20"});

    rig.form->Button3()->click();

    QCOMPARE(ReadAll(rig.SettingsFile()), QByteArray("note\r\n"
                                                     "dlinax=600\r\n"
                                                     "p0=5\r\n"
                                                     "p0=0|100\r\n"
                                                     "dlinay=500\r\n"
                                                     "p1=200|0\r\n"
                                                     "polosa0=500|0|20\r\n"
                                                     "polosa1=0|450|20\r\n"));
  }

  void UnconvertibleNumberStopsApplyAtThatEdit_data() {
    QTest::addColumn<bool>("viaOk");
    QTest::newRow("Применить") << false;
    QTest::newRow("OK") << true;
  }
  // Both buttons behave alike: values are read edit by edit until one fails.
  void UnconvertibleNumberStopsApplyAtThatEdit() {
    QFETCH(bool, viaOk);
    Rig rig;
    {
      QFile before(rig.SettingsFile());
      QVERIFY(before.open(QIODevice::WriteOnly));
      before.write("before\r\n");
    }
    rig.form->show();
    // After the letters are dropped, Edit3 holds twenty nines, more than a signed 64-bit number
    // holds, unlike the 9223372036854775807 that row 418 reads; the first two edits are read
    // before it.
    rig.Type({"5000", "-3", "abc99999999999999999999", "99999", "1", "1", "1", "1"});

    (viaOk ? rig.form->Button1() : rig.form->Button3())->click();

    QCOMPARE(rig.boxes, QStringList{QStringLiteral("'99999999999999999999' is not a valid integer value")});
    // Read before the failure, and not limited.
    QCOMPARE(rig.session.settings.dlinax, 5000);
    QCOMPARE(rig.session.settings.dlinay, -3);
    // Not reached.
    QCOMPARE(Show(rig.Settings()), Show(Values{5000, -3, 100, 200, 500, 20, 450, 20}));
    // A failed read changes neither the line list, the file nor the history, and the dialog stays
    // open even when OK was pressed.
    QCOMPARE(rig.session.settingsList, NineLines());
    QCOMPARE(ReadAll(rig.SettingsFile()), QByteArray("before\r\n"));
    QVERIFY(!QFile::exists(rig.HistoryFile()));
    QVERIFY(rig.form->isVisible());
  }

  // Each Apply and the OK append their own parameters entry, so two clicks give two lines, the
  // second with 900.
  void ApplyThenOkWritesTwoEntriesAndCloses() {
    Rig rig;
    rig.form->show();
    rig.Type({"800", "600", "100", "200", "500", "20", "450", "20"});

    rig.form->Button3()->click();
    QVERIFY(rig.form->isVisible());
    // Changed after Apply, so the second entry proves that OK reads the edits again.
    rig.form->Edit1()->setText("900");
    rig.form->Button1()->click();

    QVERIFY(!rig.form->isVisible());
    const QByteArray entries =
        Cp1251(QStringLiteral("   Параметры: dlinax = 800; dlinay = 600; p0 = (0; 100); p1 = (200; 0); "
                              "polosa0 = (500; 0; 20); polosa1 = (0; 450; 20)\r\n"
                              "   Параметры: dlinax = 900; dlinay = 600; p0 = (0; 100); p1 = (200; 0); "
                              "polosa0 = (500; 0; 20); polosa1 = (0; 450; 20)\r\n"));
    QCOMPARE(ReadAll(rig.HistoryFile()), entries);
    QCOMPARE(rig.session.settings.dlinax, 900);
  }

  void CancelAfterApplyKeepsAppliedValuesShownLimitedNextTime() {
    Rig rig;
    rig.form->show();
    QCOMPARE(rig.EditTexts(), (QStringList{"600", "500", "100", "200", "500", "20", "450", "20"}));
    rig.Type({"50", "99999", "-1", "9999", "590", "1", "2000", "60"});

    rig.form->Button3()->click();
    rig.form->Button2()->click();

    QVERIFY(!rig.form->isVisible());
    // Cancel keeps what Apply set: 590 is capped at 400 - 3 - 4 = 393, p1.x at 393 - 16 = 377, and
    // polosa1.y at 1000 - 50 - 4 = 946.
    QCOMPARE(Show(rig.Settings()), Show(Values{400, 1000, 0, 377, 393, 3, 946, 50}));
    rig.form->show();
    // Showing the dialog again refills the edits from the session's settings, now the limited
    // values.
    QCOMPARE(rig.EditTexts(), (QStringList{"400", "1000", "0", "377", "393", "3", "946", "50"}));
  }

  // Cancel without Apply reads no edit and creates neither file.
  void CancelReadsNothingBack() {
    Rig rig;
    rig.form->show();
    rig.Type({"800", "600", "1", "2", "300", "10", "200", "10"});

    rig.form->Button2()->click();

    QVERIFY(!rig.form->isVisible());
    QCOMPARE(Show(rig.Settings()), Show(Values{600, 500, 100, 200, 500, 20, 450, 20}));
    QVERIFY(!QFile::exists(rig.SettingsFile()));
    QVERIFY(!QFile::exists(rig.HistoryFile()));
  }

  void EditsShowSignedValuesOfSettings() {
    Rig rig;
    // The aggregate fills dlinax, dlinay, p0, p1, polosa0 and polosa1 in order; the edits show the
    // values as they are, with no limits applied on display.
    rig.session.settings = {-2147483647 - 1, 2147483647, {0, -1}, {-20, 0}, {5000, 0, -7}, {0, 0, 0}};
    rig.form->show();
    QCOMPARE(rig.EditTexts(), (QStringList{"-2147483648", "2147483647", "-1", "-20", "5000", "-7", "0", "0"}));
  }

  // Return in an edit triggers the default OK button, which applies, writes the history and hides
  // the dialog.
  void EnterInAnEditIsOk() {
    Rig rig;
    rig.form->show();
    rig.form->Edit2()->setFocus();
    rig.form->Edit2()->setText("700");
    QTest::keyClick(rig.form->Edit2(), Qt::Key_Return);
    QVERIFY(!rig.form->isVisible());
    QCOMPARE(rig.session.settings.dlinay, 700);
    QVERIFY(QFile::exists(rig.HistoryFile()));
  }

  void EscapeDoesNotClose() {
    Rig rig;
    rig.form->show();
    rig.form->Edit1()->setFocus();
    QTest::keyClick(rig.form->Edit1(), Qt::Key_Escape);
    QVERIFY(rig.form->isVisible());
  }

  // close() succeeds and hides the dialog without reading the edits, so dlinax keeps 600.
  void CloseBoxHidesWithoutApplying() {
    Rig rig;
    rig.form->show();
    rig.form->Edit1()->setText("800");
    QVERIFY(rig.form->close());
    QVERIFY(!rig.form->isVisible());
    QCOMPARE(rig.session.settings.dlinax, 600);
  }

  void TabOrderRunsButtonsThenEdits() {
    Rig rig;
    rig.form->show();
    QVERIFY(QTest::qWaitForWindowActive(rig.form.get()));
    QCOMPARE(QApplication::focusWidget(), rig.form->Button1());
    const QList<QWidget*> expected = {rig.form->Button1(), rig.form->Button2(), rig.form->Button3(),
                                      rig.form->Edit1(),   rig.form->Edit2(),   rig.form->Edit3(),
                                      rig.form->Edit4(),   rig.form->Edit5(),   rig.form->Edit6(),
                                      rig.form->Edit7(),   rig.form->Edit8(),   rig.form->Button1()};
    QList<QWidget*> chain = {rig.form->Button1()};
    // The focus chain is circular, so walking it until twelve tab-focusable widgets are collected
    // ends back at Button1, showing that the order wraps.
    for (QWidget* w = rig.form->Button1()->nextInFocusChain(); chain.size() < expected.size();
         w = w->nextInFocusChain()) {
      if (w->focusPolicy() & Qt::TabFocus) chain << w;
    }
    QCOMPARE(chain, expected);
  }

  void WindowIsAFixedDialogOfItsSize() {
    Rig rig;
    QCOMPARE(rig.form->windowTitle(), QStringLiteral("Параметры игры (настройки игры)"));
    // The minimum size equals the maximum, so the 283 by 220 window cannot be resized.
    QCOMPARE(rig.form->size(), QSize(283, 220));
    QCOMPARE(rig.form->minimumSize(), rig.form->maximumSize());
    const Qt::WindowFlags flags = rig.form->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(rig.form->Button1()->isDefault());
    QCOMPARE(rig.form->Button1()->text(), QStringLiteral("OK"));
    QCOMPARE(rig.form->Button2()->text(), QStringLiteral("Отмена"));
    QCOMPARE(rig.form->Button3()->text(), QStringLiteral("Применить"));
  }

  // Every label must read around its edits: no letter of a label lies under
  // an edit, and the blank stretch under each in-label edit is where it stands.
  void NoLabelTextHidesUnderAnEdit() {
    Rig rig;
    rig.form->show();
    const QList<QLabel*> labels = {rig.form->Label1(), rig.form->Label2(), rig.form->Label3(), rig.form->Label4(),
                                   rig.form->Label5(), rig.form->Label6(), rig.form->Label7(), rig.form->Label8()};
    const QList<QLineEdit*> edits = {rig.form->Edit1(), rig.form->Edit2(), rig.form->Edit3(), rig.form->Edit4(),
                                     rig.form->Edit5(), rig.form->Edit6(), rig.form->Edit7(), rig.form->Edit8()};
    // Each side may overlap by up to two pixels before a glyph counts as hidden.
    constexpr int kSlack = 2;  // an edit's frame may graze a glyph's side bearing
    for (QLabel* label : labels) {
      const QFontMetrics metrics(label->font());
      const QString text = label->text();
      const QRect line = label->geometry();
      for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u' ') continue;
        // The glyph's span runs from the width of the text before it to the width including it,
        // measured from the label's left edge, so the label text is assumed to start there.
        const int left = line.x() + metrics.horizontalAdvance(text.left(i));
        const int right = line.x() + metrics.horizontalAdvance(text.left(i + 1));
        for (QLineEdit* edit : edits) {
          const QRect box = edit->geometry();
          // Edits that do not overlap the label's rows cannot hide its letters.
          if (box.top() > line.bottom() || box.bottom() < line.top()) continue;
          const bool under = right - kSlack > box.left() && left + kSlack < box.right();
          QVERIFY2(!under, qPrintable(QStringLiteral("'%1' of \"%2\" (x %3..%4) lies under the edit at x %5..%6")
                                          .arg(text[i])
                                          .arg(text)
                                          .arg(left)
                                          .arg(right)
                                          .arg(box.left())
                                          .arg(box.right())));
        }
      }
    }
  }
};

QTEST_MAIN(SettingsDialogTest)
#include "settings_dialog_test.moc"

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/help_window.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

#include "platform/toolkit/application.h"

using zelt::TForm4;

namespace {

// Collects one string per text block, walking from the document's first block until the next one
// is no longer valid. A block is a paragraph, so an empty paragraph gives an empty string, and a
// paragraph wrapped over several screen rows still counts once.
QStringList MemoLines(const QPlainTextEdit* memo) {
  QStringList lines;
  for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) lines << block.text();
  return lines;
}

}  // namespace

class HelpWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every slot, so each test starts from the title "Зельтавир" even after a slot such
  // as TitleGoesInAsItIs has changed it.
  void init() { zelt::tk::SetAppTitle(QStringLiteral("Зельтавир")); }

  // The title changes only after the form exists, yet the caption and the first memo line both
  // keep "Зельтавир". The form takes the title when it is built and does not follow later changes.
  void CaptionAndFirstLineCarryTheTitleOfCreation() {
    TForm4 form;
    zelt::tk::SetAppTitle(QStringLiteral("Другое"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Справка по программе \"Зельтавир\""));
    QCOMPARE(MemoLines(form.Memo1()).value(0), QStringLiteral("Игра \"Зельтавир\""));
  }

  void TitleGoesInAsItIs() {
    // "%1 %s" would be altered by QString::arg or printf-style formatting, so the expected texts
    // show that the title is inserted verbatim.
    zelt::tk::SetAppTitle(QStringLiteral("%1 %s"));
    TForm4 form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Справка по программе \"%1 %s\""));
    QCOMPARE(MemoLines(form.Memo1()).value(0), QStringLiteral("Игра \"%1 %s\""));
  }

  void MemoHoldsSixteenLinesWithFourEmpty() {
    TForm4 form;
    const QStringList lines = MemoLines(form.Memo1());
    QCOMPARE(lines.size(), 16);
    for (int empty : {2, 5, 8, 13}) QVERIFY2(lines[empty - 1].isEmpty(), qPrintable(QString::number(empty)));
    for (int line = 1; line <= 16; ++line) {
      if (line != 2 && line != 5 && line != 8 && line != 13)
        QVERIFY2(!lines[line - 1].isEmpty(), qPrintable(QString::number(line)));
    }
    QCOMPARE(lines[2], QStringLiteral("Цель игры:"));
    QCOMPARE(lines[3], QStringLiteral("Навести две полосы на дорогу."));
    QCOMPARE(lines[5], QStringLiteral("Правила игры:"));
    QVERIFY(lines[6].startsWith(QStringLiteral("После начала игры на игровом поле")));
    // lines[6] is the seventh paragraph, the long rules text; only its two ends are compared.
    QVERIFY(lines[6].endsWith(QStringLiteral("\"недоехать\" хотя бы на 1 пиксель, полностью пересечь дорогу.")));
    QCOMPARE(lines[8], QStringLiteral("Авторские права:"));
    QVERIFY(lines[10].startsWith(QStringLiteral("E-mail: ")));
    QVERIFY(lines[11].startsWith(QStringLiteral("Сайт: ")));
    QCOMPARE(lines[13], QStringLiteral("Свойства этой программы:"));
    QCOMPARE(lines[14], QStringLiteral("Дата создания: 10.05.2013"));
    QCOMPARE(lines[15], QStringLiteral("Дата изменения: 10.05.2013"));
  }

  void MemoIsReadOnlyWithScrollBarAlwaysPresent() {
    TForm4 form;
    form.show();
    // Waiting for exposure makes the memo's layout and its scroll bars' visibility real before
    // they are read.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString before = form.Memo1()->toPlainText();
    form.Memo1()->setFocus();
    QTest::keyClick(form.Memo1(), Qt::Key_X);
    QTest::keyClick(form.Memo1(), Qt::Key_Delete);
    QTest::keyClick(form.Memo1(), Qt::Key_Backspace);
    QCOMPARE(form.Memo1()->toPlainText(), before);
    QVERIFY(form.Memo1()->isReadOnly());
    QCOMPARE(form.Memo1()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(form.Memo1()->verticalScrollBar()->isVisible());
    // Word wrap: no horizontal scrolling, line 7 runs over several rows.
    QCOMPARE(form.Memo1()->horizontalScrollBar()->maximum(), 0);
    // Block number 6 is that same long paragraph; a line count above 1 shows it wrapped instead of
    // scrolling sideways.
    QVERIFY(form.Memo1()->document()->findBlockByNumber(6).layout()->lineCount() > 1);
  }

  void LayoutKeepsMemoRightFullHeight() {
    TForm4 form;
    form.show();
    QCOMPARE(form.size(), QSize(500, 399));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    // 96 + 404 = 500, so the memo reaches the right edge, and its height equals the window's 399.
    QCOMPARE(form.Memo1()->geometry(), QRect(96, 0, 404, 399));
    QCOMPARE(form.Image1()->geometry(), QRect(8, 8, 80, 80));
    QCOMPARE(form.Image1()->pixmap().deviceIndependentSize(), QSizeF(80, 80));
    // The button spans rows 368 to 393, leaving 6 pixels below it.
    QCOMPARE(form.Button1()->geometry(), QRect(8, 368, 81, 25));
    QCOMPARE(form.Button1()->text(), QStringLiteral("Понятно!"));
    QCOMPARE(form.Button1()->toolTip(), QStringLiteral("То же самое, что и кнопка \"OK\""));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
  }

  void MemoTakesFocusFirstThenButton() {
    TForm4 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.Memo1());
    QTest::keyClick(form.Memo1(), Qt::Key_Tab);
    // Tab moves the focus instead of being typed into the memo.
    QCOMPARE(QApplication::focusWidget(), form.Button1());
  }

  // Only the button (clicked, or Space or Enter while it has the focus) and the
  // close box close the window; Enter in the text does nothing.
  void KeysCloseOnlyThroughTheButton_data() {
    // onButton picks which widget gets the focus, key is the key pressed, and closes is whether
    // the window must end up hidden.
    QTest::addColumn<bool>("onButton");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Enter in the text") << false << int(Qt::Key_Return) << false;
    QTest::newRow("keypad Enter in the text") << false << int(Qt::Key_Enter) << false;
    QTest::newRow("Esc in the text") << false << int(Qt::Key_Escape) << false;
    QTest::newRow("Enter on the button") << true << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter on the button") << true << int(Qt::Key_Enter) << true;
    QTest::newRow("Space on the button") << true << int(Qt::Key_Space) << true;
    QTest::newRow("Esc on the button") << true << int(Qt::Key_Escape) << false;
  }
  void KeysCloseOnlyThroughTheButton() {
    QFETCH(bool, onButton);
    QFETCH(int, key);
    QFETCH(bool, closes);
    TForm4 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The cast gives both branches of the conditional the common type QWidget*.
    QWidget* focus = onButton ? static_cast<QWidget*>(form.Button1()) : form.Memo1();
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key(key));
    // The window counts as closed when it is no longer visible.
    QCOMPARE(form.isVisible(), !closes);
  }

  void ButtonClosesAndWindowShowsAgain() {
    TForm4 form;
    form.show();
    QTest::mouseClick(form.Button1(), Qt::LeftButton);
    QVERIFY(!form.isVisible());
    form.show();
    QVERIFY(form.isVisible());
    // After being hidden and shown again, the memo still holds all 16 lines, so closing does not
    // clear its text.
    QCOMPARE(MemoLines(form.Memo1()).size(), 16);
  }
};

// QTEST_MAIN supplies main(), creating the application object the widgets need and running every
// private slot in turn.
QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"

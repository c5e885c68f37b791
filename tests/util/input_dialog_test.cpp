// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The run-time input dialog, driven offscreen from timers inside its modal loop.
#include "util/input_dialog.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/os/cp1251.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/message_box.h"
#include "platform/toolkit/text_bridge.h"
#include "util/info_box.h"

using zelt::ActiveInputDialog;
using zelt::ActiveInputEdits;
using zelt::LineList;

namespace {

// The text of the message box expected when OK is pressed with every plain field empty. Boxes are
// recorded as caption|text.
const QString kPleaseEnter = QStringLiteral("Пожалуйста, введите требуемые данные!");

// Runs `step` once the dialog is up, inside its modal loop.
void WhenOpen(std::function<void()> step) {
  // A zero-interval timer with no parent, polling on each pass of the event loop. Because the
  // dialog's modal loop keeps processing timers, `step` runs inside it.
  auto* poll = new QTimer;
  poll->setInterval(0);
  // poll is the context object, so the connection ends with it. The step runs once, after the
  // timer is stopped and scheduled for deletion.
  QObject::connect(poll, &QTimer::timeout, poll, [poll, step = std::move(step)] {
    if (ActiveInputDialog == nullptr || !ActiveInputDialog->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    step();
  });
  poll->start();
}

// One key event per character: QTest::keyClicks cannot send Cyrillic.
void Type(QWidget* widget, const QString& text) {
  // With Key_unknown the edit still inserts the event's text, one character per click.
  for (const QChar ch : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Returns the first button with this exact caption, or null. PressOk dereferences the result
// without a check.
QPushButton* ButtonNamed(const QString& caption) {
  for (QPushButton* button : ActiveInputDialog->findChildren<QPushButton*>()) {
    if (button->text() == caption) return button;
  }
  return nullptr;
}

void PressOk() { ButtonNamed(QStringLiteral("OK"))->click(); }

// Converts each string to CP1251 bytes, the form the dialog functions take. Utf converts results
// back for comparison.
LineList Cp(const QStringList& texts) {
  LineList lines;
  for (const QString& text : texts) lines.push_back(zelt::tk::ToCp1251(text));
  return lines;
}

QStringList Utf(const LineList& lines) {
  QStringList texts;
  for (const std::string& line : lines) texts << zelt::tk::ToQString(line);
  return texts;
}

}  // namespace

class InputDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // The app title serves as the default title and caption. The hook records message boxes instead
  // of showing them.
  void init() {
    zelt::tk::SetAppTitle(QStringLiteral("Зельтавир"));
    boxes_.clear();
    zelt::tk::SetMessageHook([this](const QString& caption, const QString& text) { boxes_ << caption + u'|' + text; });
  }
  // Every test must leave the dialog's globals cleared once the dialog function has returned.
  void cleanup() {
    zelt::tk::SetMessageHook(nullptr);
    QVERIFY(ActiveInputDialog == nullptr);
    QVERIFY(ActiveInputEdits.empty());
  }

  // As the rows expect, the field count follows the longer of the prompts and initial texts, with
  // at least one field. A mask list shorter than the prompts adds no fields.
  void fieldsAndButtonsFollowTheLists_data() {
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<QStringList>("initialTexts");
    QTest::addColumn<QStringList>("masks");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<bool>>("handlers");  // true: a handler, false: none
    QTest::addColumn<int>("fields");
    QTest::addColumn<int>("extraButtons");
    const QStringList three{QStringLiteral("Имя:"), QStringLiteral("Город:"), QStringLiteral("Год:")};
    QTest::newRow("three prompts, one mask")
        << three << QStringList{} << QStringList{QStringLiteral("ccc")} << QStringList{} << QList<bool>{} << 3 << 0;
    QTest::newRow("all lists empty: one field")
        << QStringList{} << QStringList{} << QStringList{} << QStringList{} << QList<bool>{} << 1 << 0;
    QTest::newRow("initial texts count too")
        << QStringList{QStringLiteral("А")} << QStringList{QStringLiteral("1"), QStringLiteral("2")} << QStringList{}
        << QStringList{} << QList<bool>{} << 2 << 0;
    // Only the handler of field 0 gets a button. The second and third handlers have no field to
    // sit beside.
    QTest::newRow("handlers beyond the fields make no buttons")
        << QStringList{QStringLiteral("Файл:")} << QStringList{} << QStringList{}
        << QStringList{QStringLiteral("Обзор"), QStringLiteral("Два"), QStringLiteral("Три")}
        << QList<bool>{true, true, true} << 1 << 1;
    // The second caption has no handler, so only one extra button is made.
    QTest::newRow("captions without a handler make no buttons")
        << QStringList{QStringLiteral("Один:"), QStringLiteral("Два:")} << QStringList{} << QStringList{}
        << QStringList{QStringLiteral("Первая"), QStringLiteral("Вторая")} << QList<bool>{true} << 2 << 1;
    // A null entry in the handler list still makes a button. Clicking it simply counts nothing.
    QTest::newRow("a listed empty handler still makes its button")
        << QStringList{QStringLiteral("Один:"), QStringLiteral("Два:")} << QStringList{} << QStringList{}
        << QStringList{} << QList<bool>{false, true} << 2 << 2;
  }
  void fieldsAndButtonsFollowTheLists() {
    QFETCH(QStringList, prompts);
    QFETCH(QStringList, initialTexts);
    QFETCH(QStringList, masks);
    QFETCH(QStringList, captions);
    QFETCH(QList<bool>, handlers);
    QFETCH(int, fields);
    QFETCH(int, extraButtons);
    int clicks = 0;
    std::vector<zelt::InputButtonHandler> handlerList;
    for (bool present : handlers) {
      // A present handler counts clicks, and an absent one is pushed as nullptr.
      handlerList.push_back(present ? zelt::InputButtonHandler([&clicks] { ++clicks; }) : nullptr);
    }

    WhenOpen([&] {
      QCOMPARE(int(ActiveInputEdits.size()), fields);
      const QList<QLabel*> labels = ActiveInputDialog->findChildren<QLabel*>();
      QCOMPARE(labels.size(), fields);
      // Every edit is expected to share the first edit's width.
      const int editWidth = ActiveInputEdits[0]->width();
      // The edit width is the widest label, but at least 200 px.
      int widest = 200;
      int top = 8;
      for (int i = 0; i < fields; ++i) {
        const QLabel* label = labels[i];
        const QLineEdit* edit = ActiveInputEdits[i];
        QCOMPARE(label->text(), i < prompts.size() ? prompts[i] : QString());
        // Labels and edits stack down from y 8 with 8 px gaps. A 16 px label at 8 puts its edit at
        // 32, and the next label goes 8 px below that edit.
        QCOMPARE(label->pos(), QPoint(8, top));
        QVERIFY(label->height() > 0);
        QCOMPARE(edit->pos(), QPoint(8, label->y() + label->height() + 8));
        QCOMPARE(edit->width(), editWidth);
        QCOMPARE(edit->text(), i < initialTexts.size() ? initialTexts[i] : QString());
        widest = std::max(widest, label->width());
        top = edit->y() + edit->height() + 8;
      }
      QCOMPARE(editWidth, widest);

      // The order of findChildren follows creation, so the extra buttons come first and OK and
      // Cancel come last.
      QList<QPushButton*> extras = ActiveInputDialog->findChildren<QPushButton*>();
      QCOMPARE(extras.size(), extraButtons + 2);
      const QPushButton* ok = extras[extraButtons];
      const QPushButton* cancel = extras[extraButtons + 1];
      extras.resize(extraButtons);
      int width = editWidth;
      for (int k = 0; k < extraButtons; ++k) {
        const QLineEdit* edit = ActiveInputEdits[k];
        // Each extra button sits 8 px right of its edit and 4 px above it. With editWidth 200 it
        // spans x 216..290.
        QCOMPARE(extras[k]->geometry(), QRect(8 + editWidth + 8, edit->y() - 4, 75, 25));
        QCOMPARE(extras[k]->text(), k < captions.size() ? captions[k] : QString());
        // The button's right edge measured from the left margin: 290 + 1 - 8 = 283, so the dialog
        // becomes 283 + 16 = 299 wide.
        width = std::max(width, extras[k]->geometry().right() + 1 - 8);
        // The click runs the handler, so clicks can be checked after the dialog returns.
        extras[k]->click();
      }
      QCOMPARE(ActiveInputDialog->width(), width + 16);
      QCOMPARE(ok->text(), QStringLiteral("OK"));
      QCOMPARE(cancel->text(), QStringLiteral("Отмена"));
      // OK ends 4 px left of the middle and Cancel starts 4 px right of it. Both sit just below
      // the last edit.
      QCOMPARE(ok->geometry(), QRect(ActiveInputDialog->width() / 2 - 75 - 4, top, 75, 25));
      QCOMPARE(cancel->geometry(), QRect(ActiveInputDialog->width() / 2 + 4, top, 75, 25));
      // The height adds the 25 px button row and an 8 px bottom margin.
      QCOMPARE(ActiveInputDialog->height(), top + 25 + 8);
      QVERIFY(ok->isDefault());
      ActiveInputDialog->close();
    });
    // Prefilled, so the test can show that closing the dialog empties the results.
    LineList results{"stale"};
    zelt::InputFieldsDialog("", Cp(prompts), Cp(initialTexts), Cp(masks), "", Cp(captions), handlerList, results);
    QVERIFY(results.empty());
    // Counts the present handlers among the first `fields` entries only, since only those get
    // buttons.
    QCOMPARE(clicks,
             int(std::count(handlers.begin(), handlers.begin() + std::min<qsizetype>(handlers.size(), fields), true)));
  }

  // One short prompt gives a 200 px edit and a 216 px client area. OK's left edge is 108 - 75 - 4
  // = 29, and Cancel's is 108 + 4 = 112.
  void shortSinglePromptGivesTheNarrowDialog() {
    QRect okGeometry;
    QRect cancelGeometry;
    int clientWidth = 0;
    QString title;
    WhenOpen([&] {
      clientWidth = ActiveInputDialog->width();
      okGeometry = ButtonNamed(QStringLiteral("OK"))->geometry();
      cancelGeometry = ButtonNamed(QStringLiteral("Отмена"))->geometry();
      title = ActiveInputDialog->windowTitle();
      ActiveInputDialog->close();
    });
    // Closing the dialog without OK makes InputOneField return an empty string.
    QCOMPARE(zelt::InputOneField("", "Имя:"_cp, "", '\0'), std::string());
    QCOMPARE(clientWidth, 216);
    QCOMPARE(okGeometry.left(), 29);
    QCOMPARE(cancelGeometry.left(), 112);
    QCOMPARE(title, QStringLiteral("Зельтавир"));
  }

  // Sixty short words wrap within 700 px. A single 150-letter word cannot break, so the label
  // grows past 700 px instead.
  void widePromptsWrapAndPushTheFieldsDown_data() {
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<bool>("wraps");
    QStringList words;
    for (int i = 0; i < 60; ++i) words << QStringLiteral("слово");
    QTest::newRow("many words") << words.join(u' ') << true;
    QTest::newRow("one word wider than the wrap") << QString(150, u'Ж') << false;
  }
  // A one-line dialog is opened first to measure where an edit sits below a one-line label.
  void widePromptsWrapAndPushTheFieldsDown() {
    QFETCH(QString, prompt);
    QFETCH(bool, wraps);
    int oneLineEditTop = 0;
    WhenOpen([&] {
      oneLineEditTop = ActiveInputEdits[0]->y();
      ActiveInputDialog->close();
    });
    zelt::InputOneField("", "Коротко:"_cp, "", '\0');

    WhenOpen([&] {
      const QLabel* label = ActiveInputDialog->findChildren<QLabel*>().first();
      const QLineEdit* first = ActiveInputEdits[0];
      const QLineEdit* second = ActiveInputEdits[1];
      if (wraps) {
        // A wrapped label ends up between 600 and 700 px wide. Its extra lines push the edit down
        // by more than half a line.
        QVERIFY(label->width() <= 700);
        QVERIFY(label->width() > 600);
        QVERIFY(first->y() > oneLineEditTop + label->fontMetrics().lineSpacing() / 2);
      } else {
        // The unbroken word stays on one line, so the label is wider than 700 px but no taller.
        QVERIFY(label->width() > 700);
        QCOMPARE(first->y(), oneLineEditTop);
      }
      QCOMPARE(first->y(), label->y() + label->height() + 8);
      // The edits and the dialog follow the widened label.
      QCOMPARE(first->width(), label->width());
      QCOMPARE(ActiveInputDialog->width(), label->width() + 16);
      const QLabel* secondLabel = ActiveInputDialog->findChildren<QLabel*>().at(1);
      QCOMPARE(secondLabel->y(), first->y() + first->height() + 8);
      QCOMPARE(second->y(), secondLabel->y() + secondLabel->height() + 8);
      ActiveInputDialog->close();
    });
    LineList results;
    // A second prompt is included so the gaps below the wide label can be checked too.
    zelt::InputFieldsDialog("", Cp({prompt, QStringLiteral("Второе:")}), {}, {}, "", results);
  }

  // The rows show the name mask: the first letter upper case and the rest lower, leading blanks
  // trimmed, underscores kept, and a cut at 18 positions.
  void nameMaskCapitalisesTheFirstLetterOnly_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::newRow("сОКОЛ") << QStringLiteral("сОКОЛ") << QStringLiteral("Сокол");
    QTest::newRow("Ё in both cases") << QStringLiteral("ёЛКА ЁЁ") << QStringLiteral("Ёлка ёё");
    QTest::newRow("Latin, inner blank kept") << QStringLiteral("iVAN petrov") << QStringLiteral("Ivan petrov");
    QTest::newRow("digits and signs pass") << QStringLiteral("1-Й") << QStringLiteral("1-й");
    QTest::newRow("leading blank trimmed") << QStringLiteral(" ab") << QStringLiteral("ab");
    QTest::newRow("only blanks") << QStringLiteral("   ") << QString();
    QTest::newRow("underscore kept") << QStringLiteral("Super_Man") << QStringLiteral("Super_man");
    QTest::newRow("underscores only") << QStringLiteral("__") << QStringLiteral("__");
    QTest::newRow("underscore between blanks") << QStringLiteral("a _ b") << QStringLiteral("A _ b");
    // 21 letters are typed and only the first 18 are kept.
    QTest::newRow("cut at 18 positions") << QStringLiteral("абвгдежзийклмнопрстуф")
                                         << QStringLiteral("Абвгдежзийклмнопрс");
  }
  // No message box may appear, whatever is typed.
  void nameMaskCapitalisesTheFirstLetterOnly() {
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QString title;
    WhenOpen([&] {
      title = ActiveInputDialog->windowTitle();
      Type(ActiveInputEdits[0], typed);
      PressOk();
    });
    QCOMPARE(zelt::tk::ToQString(zelt::AskPlayerName()), name);
    QCOMPARE(title, QStringLiteral("Ввод имени"));
    QCOMPARE(boxes_, QStringList{});
  }

  // "ab c" fills 4 of the 18 positions, and the remaining 14 are shown with U+2017. A click past
  // the text leaves the cursor at 4, so "d" is appended.
  void blankPositionsShowALowLineAndReportAsBlanks() {
    QString shown;
    std::string reported;
    int cursorAfterClick = -1;
    bool blankInFace = false;
    WhenOpen([&] {
      QLineEdit* edit = ActiveInputEdits[0];
      Type(edit, QStringLiteral("ab c"));
      shown = edit->displayText();
      // Drawn from the edit's own face: no other face is loaded for it.
      blankInFace = QFontMetrics(edit->font()).inFont(QChar(0x2017));
      // The positions shown with U+2017 come back as spaces here.
      reported = zelt::ReportedEditText(edit);
      // A click far into the blank stretch leaves the cursor after the typing.
      QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() - 5, edit->height() / 2));
      cursorAfterClick = edit->cursorPosition();
      Type(edit, QStringLiteral("d"));
      PressOk();
    });
    const std::string name = zelt::AskPlayerName();
    QCOMPARE(shown, QStringLiteral("Ab c") + QString(14, QChar(0x2017)));  // "‗", not a character of a name
    QVERIFY(blankInFace);
    QCOMPARE(reported, "Ab c" + std::string(14, ' '));
    QCOMPARE(cursorAfterClick, 4);
    QCOMPARE(zelt::tk::ToQString(name), QStringLiteral("Ab cd"));
  }

  // With this mask and '*', the edit is in password mode and the typed lower-case word comes back
  // in upper case.
  void maskedPasswordFieldReportsWhatWasTyped() {
    QLineEdit::EchoMode mode = QLineEdit::Normal;
    WhenOpen([&] {
      mode = ActiveInputEdits[0]->echoMode();
      Type(ActiveInputEdits[0], QStringLiteral("ключ"));
      PressOk();
    });
    QCOMPARE(zelt::tk::ToQString(zelt::InputOneField("", "Пароль:"_cp, "", ">ccccc", '*')), QStringLiteral("КЛЮЧ"));
    QCOMPARE(mode, QLineEdit::Password);
  }

  // Unlike plain fields, an empty name field is accepted without a box and gives an empty name.
  void okWithNameMaskAndNothingTypedReturnsEmptyWithoutBox() {
    WhenOpen([] { PressOk(); });
    QCOMPARE(zelt::AskPlayerName(), std::string());
    QCOMPARE(boxes_, QStringList{});
  }

  // The first OK, with both plain fields empty, shows a box and keeps the dialog open and
  // unaccepted. The second OK, after typing in field 2, accepts.
  void okWithEveryPlainFieldEmptyAsksAndStaysOpen() {
    bool stillOpen = false;
    WhenOpen([&] {
      PressOk();
      stillOpen = ActiveInputDialog != nullptr && ActiveInputDialog->isVisible() && !zelt::InputAccepted;
      Type(ActiveInputEdits[1], QStringLiteral(" да "));
      PressOk();
    });
    LineList results;
    zelt::InputFieldsDialog("", Cp({QStringLiteral("Первое:"), QStringLiteral("Второе:")}), {}, {}, "", results);
    QVERIFY(stillOpen);
    QCOMPARE(boxes_, QStringList{QStringLiteral("Зельтавир|") + kPleaseEnter});
    // The results are trimmed: field 1 stays empty, and " да " becomes "да".
    QCOMPARE(Utf(results), (QStringList{QString(), QStringLiteral("да")}));
  }

  // Blanks count as input, so no box appears, but trimming leaves an empty result.
  void blanksCountAsFilledAndTrimAway() {
    WhenOpen([] {
      Type(ActiveInputEdits[0], QStringLiteral("   "));
      PressOk();
    });
    LineList results;
    zelt::InputFieldsDialog("Проверка"_cp, Cp({QStringLiteral("Поле:")}), {}, {}, "", results);
    QCOMPARE(boxes_, QStringList{});
    QCOMPARE(Utf(results), QStringList{QString()});
  }

  // OK is the default button, so Return accepts the dialog.
  void enterPressesOk() {
    WhenOpen([] {
      Type(ActiveInputEdits[0], QStringLiteral("Тест"));
      QTest::keyClick(ActiveInputEdits[0], Qt::Key_Return);
    });
    QCOMPARE(zelt::tk::ToQString(zelt::InputOneField("", "Поле:"_cp, "", '\0')), QStringLiteral("Тест"));
  }

  void otherWaysOutLeaveNoResults_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("Отмена") << QStringLiteral("cancel");
    QTest::newRow("close box") << QStringLiteral("close");
  }
  // Escape alone leaves the dialog open. Both Cancel and the close box then leave the results
  // empty and InputAccepted false.
  void otherWaysOutLeaveNoResults() {
    QFETCH(QString, way);
    bool escapeKeptItOpen = false;
    WhenOpen([&] {
      Type(ActiveInputEdits[0], QStringLiteral("Имя"));
      QTest::keyClick(ActiveInputEdits[0], Qt::Key_Escape);
      escapeKeptItOpen = ActiveInputDialog->isVisible();
      if (way == QStringLiteral("cancel")) {
        ButtonNamed(QStringLiteral("Отмена"))->click();
      } else {
        ActiveInputDialog->close();
      }
    });
    LineList results{"stale"};
    zelt::InputFieldsDialog("", Cp({QStringLiteral("Поле:")}), Cp({QStringLiteral("начало")}), {}, "", results);
    QVERIFY(escapeKeptItOpen);
    QVERIFY(results.empty());
    QVERIFY(!zelt::InputAccepted);
  }

  // A call made while a dialog is open returns at once: its results stay as they were, the name
  // comes back empty, and the open dialog and its edits are unchanged.
  void secondCallWhileOpenReturnsAtOnce() {
    LineList inner{"keep"};
    std::string innerName = "unset";
    bool innerShowedNothing = false;
    WhenOpen([&] {
      QDialog* first = ActiveInputDialog;
      zelt::InputFieldsDialog("", Cp({QStringLiteral("Другое:")}), {}, {}, "", inner);
      innerName = zelt::AskPlayerName();
      innerShowedNothing = ActiveInputDialog == first && ActiveInputEdits.size() == 1;
      Type(ActiveInputEdits[0], QStringLiteral("первый"));
      PressOk();
    });
    QCOMPARE(zelt::tk::ToQString(zelt::InputOneField("", "Поле:"_cp, "", '\0')), QStringLiteral("первый"));
    QCOMPARE(inner, LineList{"keep"});
    QCOMPARE(innerName, std::string());
    QVERIFY(innerShowedNothing);
  }

  // An empty caption falls back to the app title set in init.
  void infoBoxCaptionDefaultsToTheTitle_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty caption") << QString() << QStringLiteral("Зельтавир|Строка 1\nСтрока 2");
    QTest::newRow("own caption") << QStringLiteral("Внимание") << QStringLiteral("Внимание|Строка 1\nСтрока 2");
  }
  void infoBoxCaptionDefaultsToTheTitle() {
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    // The "\r" in the text is shown as a "\n" line break.
    zelt::ShowInfoBox(zelt::tk::ToCp1251(caption), "Строка 1\rСтрока 2"_cp);
    QCOMPARE(boxes_, QStringList{shown});
  }

 private:
  // One entry per message box shown during a test, in the form caption|text.
  QStringList boxes_;
};

// Builds the program's own Application before running the tests, instead of using QTEST_MAIN.
int main(int argc, char** argv) {
  zelt::tk::Application app(argc, argv);
  InputDialogTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "input_dialog_test.moc"

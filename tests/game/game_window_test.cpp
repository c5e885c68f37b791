// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game window driven tick by tick: its timer is only ever served when a
// test calls Timer1Timer itself (no event loop runs between the calls).
#include "game/game_window.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <climits>
#include <memory>

#include "platform/os/clock.h"
#include "platform/os/cp1251.h"
#include "platform/os/random.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/canvas.h"
#include "platform/toolkit/message_box.h"
#include "platform/toolkit/text_bridge.h"
#include "settings/text_file.h"

using namespace zelt;

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kLime = qRgb(0, 255, 0);

// A fresh run in a temporary folder: the settings file (when given) is there
// before the window is created, as a player would have left it.
struct Run {
  QTemporaryDir dir;
  os::ManualClock clock;
  os::Random random{7};
  Session session{clock, random};
  std::unique_ptr<TForm2> form;
  int asked = 0;
  std::string answer = "Сокол"_cp;

  // `realNameDialog`: the window keeps its own name question.
  explicit Run(const QByteArray& settingsFileUtf8 = {}, bool realNameDialog = false) {
    session.title = "Зельтавир"_cp;
    if (!settingsFileUtf8.isNull()) {
      QFile file(dir.filePath(QStringLiteral("Программа.ini")));
      file.open(QIODevice::WriteOnly);
      file.write(QByteArray::fromStdString(os::Utf8ToCp1251(settingsFileUtf8.toStdString())));
    }
    form = std::make_unique<TForm2>(session, QFile::encodeName(dir.path()).toStdString());
    if (realNameDialog) return;
    form->SetNameAsker([this] {
      ++asked;
      return answer;
    });
  }

  LineList History() const {
    LineList lines;
    LoadTextFile(lines, session.historyPath);
    return lines;
  }
  QImage Field() const { return form->Label1()->Picture(); }
};

QByteArray SizedField(int width, int height) {
  return "dlinax=" + QByteArray::number(width) + "\r\ndlinay=" + QByteArray::number(height) + "\r\n";
}

// Top-left corner of the pixels of one colour, or (-1, -1).
QPoint FirstOf(const QImage& image, QRgb color) {
  QPoint corner(-1, -1);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == color) {
        if (corner.y() < 0) corner.setY(y);
        if (corner.x() < 0 || x < corner.x()) corner.setX(x);
      }
  return corner;
}

bool AllOf(const QImage& image, QRgb color) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != color) return false;
  return true;
}

QString Label(const QLabel* label) { return label->text(); }

// Counts the paint events a widget gets.
struct PaintCounter : QObject {
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
  int count = 0;
};

}  // namespace

class GameWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    tk::SetAppTitle(QStringLiteral("Зельтавир"));
    tk::SetMessageHook([](const QString&, const QString& text) { qFatal("unexpected box: %s", qPrintable(text)); });
  }

  void layoutFollowsTheField_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QSize>("field");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<int>("statusLeft");
    QTest::addColumn<QPoint>("welcome");
    QTest::addColumn<QPoint>("title");
    QTest::newRow("default 600x500") << QByteArray("") << QSize(600, 500) << QSize(900, 500) << 604 << QPoint(155, 5)
                                     << QPoint(40, 220);
    QTest::newRow("400x300") << SizedField(400, 300) << QSize(400, 300) << QSize(700, 300) << 404 << QPoint(55, 5)
                             << QPoint(0, 120);
    QTest::newRow("1200x1000, Label4/5 over the field")
        << SizedField(1200, 1000) << QSize(1200, 1000) << QSize(1500, 1000) << 1204 << QPoint(455, 5)
        << QPoint(340, 470);
    QTest::newRow("below 250x120 keeps the minimum client")
        << SizedField(200, 100) << QSize(200, 100) << QSize(550, 120) << 204 << QPoint(0, 5) << QPoint(0, 40);
  }
  void layoutFollowsTheField() {
    QFETCH(QByteArray, settings);
    QFETCH(QSize, field);
    QFETCH(QSize, client);
    QFETCH(int, statusLeft);
    QFETCH(QPoint, welcome);
    QFETCH(QPoint, title);
    Run run(settings);
    TForm2& form = *run.form;
    QCOMPARE(form.Label1()->geometry(), QRect(QPoint(0, 0), field));
    QCOMPARE(form.Client()->size(), client);
    QCOMPARE(form.Label2()->x(), statusLeft);
    QCOMPARE(form.Label3()->x(), statusLeft);
    QCOMPARE(form.Label2()->y(), 8);
    QCOMPARE(form.Label3()->y(), 64);
    QCOMPARE(form.Label4()->pos(), QPoint(600, 128));
    QCOMPARE(form.Label5()->pos(), QPoint(600, 152));

    // On a black field the welcome box (white) and the title box (lime) show
    // where the idle texts stand.
    form.Label1()->FillRect(0, 0, field.width(), field.height(), Qt::black, Qt::black);
    form.show();
    form.Timer1Timer();
    QCOMPARE(FirstOf(run.Field(), kWhite), welcome);
    QCOMPARE(FirstOf(run.Field(), kLime), title);
  }

  // Values from an edited file are used as they stand; only the window's
  // geometry is held within bounds.
  void extremeSettingsNeitherCrashNorGrow_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QSize>("field");
    QTest::addColumn<QSize>("client");
    const QByteArray min = QByteArray::number(INT_MIN), max = QByteArray::number(INT_MAX);
    QTest::newRow("INT32_MIN everywhere")
        << QByteArray("dlinax=" + min + "\r\ndlinay=" + min + "\r\np0=" + min + "|" + min + "\r\np1=" + min + "|" +
                      min + "\r\npolosa0=" + min + "|" + min + "|" + min + "\r\npolosa1=" + min + "|" + min + "|" +
                      min + "\r\n")
        << QSize(0, 0) << QSize(550, 120);
    QTest::newRow("INT32_MAX everywhere")
        << QByteArray("dlinax=" + max + "\r\ndlinay=" + max + "\r\np0=" + max + "|" + max + "\r\np1=" + max + "|" +
                      max + "\r\npolosa0=" + max + "|" + max + "|" + max + "\r\npolosa1=" + max + "|" + max + "|" +
                      max + "\r\n")
        << QSize(4096, 4096) << QSize(4396, 4096);
    QTest::newRow("roads and bars at the far ends of int32")
        << QByteArray("p0=0|" + max + "\r\np1=" + min + "|0\r\npolosa0=" + max + "|" + min + "|" + max +
                      "\r\npolosa1=" + min + "|" + max + "|" + min + "\r\n")
        << QSize(600, 500) << QSize(900, 500);
  }
  void extremeSettingsNeitherCrashNorGrow() {
    QFETCH(QByteArray, settings);
    QFETCH(QSize, field);
    QFETCH(QSize, client);
    Run run(settings);
    TForm2& form = *run.form;
    QCOMPARE(form.Label1()->size(), field);
    QCOMPARE(form.Client()->size(), client);
    QCOMPARE(form.Label2()->x(), field.width() + 4);
    form.show();
    form.Timer1Timer();
    form.N2Click();
    for (int i = 0; i < 3; ++i) form.Timer1Timer();
    form.Label1MouseDown(Qt::LeftButton);
    form.Label1MouseDown(Qt::RightButton);
    form.Timer1Timer();
    QVERIFY(run.session.game.state != StatePlaying());
    QCOMPARE(run.History().size(), std::size_t{2});  // the player, then the verdict
  }

  void statusTextsFollowTheState_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("label2");
    QTest::addColumn<QString>("label4");
    QTest::addColumn<QString>("label5");
    QTest::newRow("idle") << "0"
                          << "Сокол!\nВыберите действие!"
                          << ""
                          << "";
    QTest::newRow("playing") << "игра"
                             << "Сокол!\nОстановите полосы!"
                             << "Левая кнопка мыши"
                             << "Правая кнопка мыши";
    QTest::newRow("won") << "победа"
                         << "Сокол!\nОстановлено без ошибок!"
                         << "Левая кнопка мыши"
                         << "Правая кнопка мыши";
    QTest::newRow("lost") << "поражение"
                          << "Сокол!\nВы проиграли!"
                          << "Левая кнопка мыши"
                          << "Правая кнопка мыши";
  }
  void statusTextsFollowTheState() {
    QFETCH(QString, state);
    QFETCH(QString, label2);
    QFETCH(QString, label4);
    QFETCH(QString, label5);
    Run run;
    TForm2& form = *run.form;
    QCOMPARE(Label(form.Label2()), QStringLiteral("Нет имени игрока!"));
    QCOMPARE(Label(form.Label3()), QString());
    form.show();
    form.Timer1Timer();  // idle: the name
    if (state != "0") {
      form.N2Click();
      form.Timer1Timer();
      run.session.game.state = tk::ToCp1251(state);
      form.Timer1Timer();
    }
    QCOMPARE(Label(form.Label2()), label2);
    QCOMPARE(Label(form.Label3()), QStringLiteral("F2 - новая игра\nF5 - параметры игры"));
    QCOMPARE(Label(form.Label4()), label4);
    QCOMPARE(Label(form.Label5()), label5);
    // Each label takes the size of its text: two lines are taller than one.
    QVERIFY(form.Label2()->height() > form.Label4()->height() || label4.isEmpty());
    QCOMPARE(form.Label2()->size(), form.Label2()->sizeHint());
  }

  void nameIsAskedOnceAndEmptyBecomesIgrok() {
    Run run;
    run.answer.clear();
    TForm2& form = *run.form;
    form.show();
    form.Timer1Timer();
    form.Timer1Timer();
    form.N2Click();
    form.N5Click();  // back to idle: still no second question
    form.Timer1Timer();
    QCOMPARE(run.asked, 1);
    QCOMPARE(run.session.game.playerName, "Игрок"_cp);
    const LineList history = run.History();
    QCOMPARE(history.size(), std::size_t{1});
    QCOMPARE(tk::ToQString(history[0]), QStringLiteral("Игрок :> 10.05.2013 12:00:00"));
    QCOMPARE(Label(form.Label2()), QStringLiteral("Игрок!\nВыберите действие!"));
  }

  void nameWithPercentSignsIsShownAndLoggedAsTyped() {
    Run run;
    run.answer = "Ас%s%d%"_cp;
    TForm2& form = *run.form;
    form.show();
    form.Timer1Timer();
    QCOMPARE(Label(form.Label2()), QStringLiteral("Ас%s%d%!\nВыберите действие!"));
    QCOMPARE(tk::ToQString(run.History().at(0)), QStringLiteral("Ас%s%d% :> 10.05.2013 12:00:00"));
    // Drawn as typed too: the field matches the same text drawn by hand.
    run.session.game.state = StateWon();
    form.Label1()->Wipe();
    form.Timer1Timer();
    tk::Canvas expected;
    expected.SetFieldSize(600, 500);
    expected.Text(5, 0, QStringLiteral("УРА! Ас%s%d%,"), 20, Qt::blue, QColor(0, 255, 0));
    expected.Text(5, 35, QStringLiteral("Вы остановили полосы вовремя!!!"), 20, Qt::blue, QColor(0, 255, 0));
    QCOMPARE(run.Field(), expected.Picture());
  }

  // The real name dialog: the window's timer is off while it is open, and
  // its answer becomes the name.
  void nameDialogRunsWithTheTimerOff() {
    Run run({}, true);
    TForm2& form = *run.form;
    form.show();
    bool timerWasOff = false;
    bool answered = false;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      QVERIFY(dialog);
      timerWasOff = !form.Timer1()->isActive();
      auto* edit = dialog->findChild<QLineEdit*>();
      QVERIFY(edit);
      QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(4, edit->height() / 2));
      for (const QChar ch : QStringLiteral("сОКОЛ"))
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
      QTest::keyClick(edit, Qt::Key_Return);
      answered = true;
    });
    form.Timer1Timer();
    QVERIFY(answered);
    QVERIFY(timerWasOff);
    QVERIFY(form.Timer1()->isActive());
    QCOMPARE(tk::ToQString(run.session.game.playerName), QStringLiteral("Сокол"));
  }

  void ticksWhileHiddenDoNothing() {
    Run run;
    TForm2& form = *run.form;
    form.Timer1Timer();
    form.show();
    form.close();
    form.Timer1Timer();
    QCOMPARE(run.asked, 0);
    QCOMPARE(Label(form.Label2()), QStringLiteral("Нет имени игрока!"));
    QVERIFY(AllOf(run.Field(), kWhite));
    QVERIFY(run.History().empty());
  }

  void mouseButtonStopsItsBar_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("blueStopped");
    QTest::addColumn<bool>("redStopped");
    QTest::newRow("left stops red") << Qt::LeftButton << false << true;
    QTest::newRow("right stops blue") << Qt::RightButton << true << false;
    QTest::newRow("middle stops nothing") << Qt::MiddleButton << false << false;
  }
  void mouseButtonStopsItsBar() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, blueStopped);
    QFETCH(bool, redStopped);
    Run run;
    TForm2& form = *run.form;
    form.show();
    form.Timer1Timer();
    form.N2Click();
    QTest::mouseClick(form.Label1(), button, Qt::NoModifier, QPoint(300, 300));
    QCOMPARE(run.session.game.speed0 == 0, blueStopped);
    QCOMPARE(run.session.game.speed1 == 0, redStopped);
    // A press beside the field stops nothing.
    QTest::mouseClick(form.Label3(), button == Qt::LeftButton ? Qt::RightButton : Qt::LeftButton);
    QCOMPARE(run.session.game.speed0 == 0, blueStopped);
    QCOMPARE(run.session.game.speed1 == 0, redStopped);
  }

  // The press that stops the second bar writes the verdict at once; the
  // next tick draws it.
  void judgingPressWritesTheVerdictBeforeTheNextTick_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("label2");
    // Both bars stopped at once: ends 0 and 0.
    QTest::newRow("loss on the default roads") << QByteArray("") << "   Поражение! dd[0]=-501; dd[1]=-451"
                                               << "Сокол!\nВы проиграли!";
    QTest::newRow("win on roads that hold 0") << QByteArray("polosa0=-1|0|5\r\npolosa1=0|-3|5\r\n") << "   Победа!"
                                              << "Сокол!\nОстановлено без ошибок!";
  }
  void judgingPressWritesTheVerdictBeforeTheNextTick() {
    QFETCH(QByteArray, settings);
    QFETCH(QString, entry);
    QFETCH(QString, label2);
    Run run(settings);
    TForm2& form = *run.form;
    form.show();
    form.Timer1Timer();
    form.N2Click();
    QTest::mouseClick(form.Label1(), Qt::LeftButton);
    QTest::mouseClick(form.Label1(), Qt::LeftButton);
    QCOMPARE(run.History().size(), std::size_t{1});
    QTest::mouseClick(form.Label1(), Qt::RightButton);
    const LineList history = run.History();
    QCOMPARE(history.size(), std::size_t{2});
    QCOMPARE(tk::ToQString(history[1]), entry);
    QVERIFY(AllOf(run.Field(), kWhite));  // nothing drawn by the press
    form.Timer1Timer();
    QCOMPARE(Label(form.Label2()), label2);
    QTest::mouseClick(form.Label1(), Qt::RightButton);
    QCOMPARE(run.History().size(), std::size_t{2});  // never a second verdict
  }

  void lostScreenShowsTheMissDistancesWithTheirSigns() {
    Run run;
    TForm2& form = *run.form;
    form.show();
    form.Timer1Timer();
    form.N2Click();
    form.Timer1Timer();
    const QImage lastPlay = run.Field();
    run.session.game.state = StateLost();
    run.session.game.dd[0] = -6;
    run.session.game.dd[1] = 12;
    form.Timer1Timer();

    tk::Canvas expected;
    expected.SetFieldSize(600, 500);
    const QColor red(255, 0, 0);
    expected.Text(5, 0, QStringLiteral("Увы! Сокол, Вы проиграли!"), 18, Qt::black, red);
    expected.Text(5, 35, QStringLiteral("Ошибки: синяя на -6 пикселов;"), 18, Qt::black, red);
    expected.Text(5, 70, QStringLiteral("   красная на 12 пикселов"), 18, Qt::black, red);
    const QImage want = expected.Picture();
    const QImage got = run.Field();
    // The texts where they are drawn, the last play everywhere else.
    for (int y = 0; y < got.height(); ++y)
      for (int x = 0; x < got.width(); ++x) {
        const QRgb w = want.pixel(x, y);
        const QRgb g = got.pixel(x, y);
        if (w != kWhite) {
          QCOMPARE(g, w);
        } else if (g != w) {
          QCOMPARE(g, lastPlay.pixel(x, y));
        }
      }
  }

  void playingTickDrawsBarsAndRoadsClippedAtTheEdge() {
    Run run;
    TForm2& form = *run.form;
    form.show();
    form.Timer1Timer();
    form.N2Click();
    GameSettings& s = run.session.settings;
    s.p0.x = 2000;  // ran far past the right edge
    s.p1.y = 300;
    form.Timer1Timer();
    const QImage field = run.Field();
    QCOMPARE(field.size(), QSize(600, 500));
    QCOMPARE(field.pixel(599, 100), kBlue);
    QCOMPARE(field.pixel(599, 111), kBlue);
    QCOMPARE(field.pixel(599, 112), kWhite);
    QCOMPARE(field.pixel(0, 99), kWhite);
    QCOMPARE(field.pixel(205, 105), kRed);  // red lies over blue
    QCOMPARE(field.pixel(205, 300 + run.session.game.speed1 - 1), kRed);
    QCOMPARE(field.pixel(205, 300 + run.session.game.speed1), kWhite);
    QCOMPARE(field.pixel(500, 0), kRed);  // the blue bar's road, in red, over the bar
    QCOMPARE(field.pixel(520, 105), kRed);
    QCOMPARE(field.pixel(510, 105), kBlue);
    QCOMPARE(field.pixel(0, 450), kBlue);
    QCOMPARE(field.pixel(599, 470), kBlue);
    QCOMPARE(field.pixel(205, 460), kWhite);
  }

  // A tick that would draw what the field already shows draws nothing: once
  // the idle screen or a verdict stands (a text whose glyphs overhang its
  // box may take a few ticks to stop changing its edge pixels), further ticks
  // leave the field's pixels as they are and ask for no repaint.
  void ticksRepeatingTheScreenRepaintNothing_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("state");
    for (const QByteArray& field : {QByteArray(""), SizedField(400, 300), SizedField(1200, 1000)}) {
      const QByteArray size = field.isEmpty() ? QByteArray("600x500") : field.simplified();
      for (const std::string& state : {StateIdle(), StateWon(), StateLost()}) {
        const QString name = tk::ToQString(state);
        QTest::newRow(qPrintable(QString::fromLatin1(size) + QStringLiteral(", ") + name)) << field << name;
      }
    }
  }
  void ticksRepeatingTheScreenRepaintNothing() {
    QFETCH(QByteArray, settings);
    QFETCH(QString, state);
    Run run(settings);
    TForm2& form = *run.form;
    PaintCounter paints(form.Label1());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Timer1Timer();  // the name, then the idle screen
    if (state != QStringLiteral("0")) {
      form.N2Click();
      form.Timer1Timer();
      run.session.game.state = tk::ToCp1251(state);
      run.session.game.dd[0] = -6;
      run.session.game.dd[1] = 12;
    }
    QImage shown = run.Field();
    for (int tick = 0; tick < 100; ++tick) {
      form.Timer1Timer();
      const QImage now = run.Field();
      if (now == shown) break;
      shown = now;
    }
    QTRY_VERIFY(paints.count > 0);
    QTest::qWait(60);  // what is left to repaint goes out
    paints.count = 0;
    for (int tick = 0; tick < 3; ++tick) {
      form.Timer1Timer();
      QTest::qWait(20);
    }
    QCOMPARE(paints.count, 0);
    QCOMPARE(run.Field(), shown);
    QVERIFY(!form.Timer1()->isActive());
  }

  // The timer stops once a tick has found the window hidden or has left an
  // idle or verdict screen as it was, and whatever can change the screen
  // starts it again; a game keeps it going.
  void timerRestsWhileTheScreenStandsAndCommandsWakeIt() {
    Run run;
    TForm2& form = *run.form;
    QTimer* timer = form.Timer1();
    QVERIFY(timer->isActive());
    form.Timer1Timer();  // hidden: nothing to do until shown
    QVERIFY(!timer->isActive());
    form.show();
    QVERIFY(timer->isActive());
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(!timer->isActive());  // the idle screen stands
    QCOMPARE(run.asked, 1);

    form.N2Click();
    QVERIFY(timer->isActive());
    QTest::qWait(300);
    QVERIFY(timer->isActive());
    QVERIFY(run.session.settings.p0.x > 0);  // the game went on

    form.Label1MouseDown(Qt::LeftButton);
    form.Label1MouseDown(Qt::RightButton);
    QVERIFY(run.session.game.state == StateWon() || run.session.game.state == StateLost());
    QVERIFY(timer->isActive());
    const QImage lastPlay = run.Field();
    QTRY_VERIFY(!timer->isActive());  // the verdict stands
    QVERIFY(run.Field() != lastPlay);

    form.N16Click();  // no help window here: the state goes to idle
    QVERIFY(timer->isActive());
    QTRY_VERIFY(!timer->isActive());
    QCOMPARE(Label(form.Label2()), QStringLiteral("Сокол!\nВыберите действие!"));

    form.LayoutGameWindow();  // as after the settings dialog: a wiped field
    QVERIFY(timer->isActive());
    QTRY_VERIFY(!timer->isActive());
    QVERIFY(!AllOf(run.Field(), kWhite));
    QCOMPARE(run.asked, 1);
  }

  void startUpConversionErrorKeepsTheDesignedWindow() {
    QStringList boxes;
    tk::SetMessageHook([&](const QString&, const QString& text) { boxes << text; });
    Run run("dlinax=640\r\ndlinay=99999999999999999999\r\n");
    tk::SetMessageHook([](const QString&, const QString& text) { qFatal("unexpected box: %s", qPrintable(text)); });
    TForm2& form = *run.form;
    QCOMPARE(boxes.size(), 1);
    QVERIFY(!boxes[0].isEmpty());
    QCOMPARE(form.Client()->size(), QSize(862, 586));
    QCOMPARE(form.Label1()->geometry(), QRect(0, 0, 593, 553));
    QCOMPARE(form.Label2()->x(), 600);
    QCOMPARE(form.Label3()->x(), 600);
    QCOMPARE(run.session.settings.dlinax, 640);
    QCOMPARE(run.session.settings.dlinay, 0);
    QCOMPARE(run.session.settings.p1.x, 0);
    QCOMPARE(Label(form.Label2()), QStringLiteral("Нет имени игрока!"));
    QVERIFY(QFile::exists(run.dir.filePath(QStringLiteral("История.txt"))));
    // Play goes on from there.
    form.show();
    form.Timer1Timer();
    QCOMPARE(run.asked, 1);
    QCOMPARE(FirstOf(run.Field(), kLime), QPoint(36, 246));
  }

  void menuShortcutsReachTheirHandlers() {
    Run run;
    TForm2& form = *run.form;
    auto dialog = std::make_unique<QDialog>();
    int dialogShown = 0;
    QObject::connect(dialog.get(), &QDialog::finished, [&] { ++dialogShown; });
    form.SetDialogs(dialog.get(), nullptr);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));  // shortcuts go to the active window
    form.Timer1Timer();

    QTest::keyClick(&form, Qt::Key_F2);
    QCOMPARE(run.session.game.state, StatePlaying());
    form.Timer1Timer();
    QVERIFY(!AllOf(run.Field(), kWhite));
    QTest::keyClick(&form, Qt::Key_F2);  // a new game wipes the field at once
    QVERIFY(AllOf(run.Field(), kWhite));

    // F5: idle, the dialog, then a wiped field laid out for the new size.
    QTimer::singleShot(0, [&] {
      QCOMPARE(run.session.game.state, StateIdle());
      run.session.settings.dlinax = 400;
      dialog->reject();
    });
    QTest::keyClick(&form, Qt::Key_F5);
    QCOMPARE(dialogShown, 1);
    QCOMPARE(form.Client()->width(), 700);
    QCOMPARE(form.Label2()->x(), 404);
    QVERIFY(AllOf(run.Field(), kWhite));

    // F1: idle, and the field keeps the bars (idle ticks may draw behind
    // the dialog, away from the bars' first pixels).
    form.SetDialogs(dialog.get(), dialog.get());
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.N2Click();
    form.Timer1Timer();
    QTimer::singleShot(0, [&] { dialog->reject(); });
    QTest::keyClick(&form, Qt::Key_F1);
    QCOMPARE(dialogShown, 2);
    QCOMPARE(run.session.game.state, StateIdle());
    QCOMPARE(run.Field().pixel(0, 100), kBlue);
    QCOMPARE(run.Field().pixel(205, 0), kRed);

    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_F4, Qt::AltModifier);
    QVERIFY(!form.isVisible());
  }

  void closeBoxAndExitBothHideTheWindow_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("close box") << false;
    QTest::newRow("Выход") << true;
  }
  void closeBoxAndExitBothHideTheWindow() {
    QFETCH(bool, byMenu);
    Run run;
    TForm2& form = *run.form;
    form.show();
    if (byMenu)
      form.N14()->trigger();
    else
      form.close();
    QVERIFY(!form.isVisible());
    QVERIFY(run.History().empty());
  }
};

QTEST_MAIN(GameWindowTest)
#include "game_window_test.moc"

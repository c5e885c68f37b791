// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game_window.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <utility>

#include "platform/os/cp1251.h"
#include "platform/toolkit/canvas.h"
#include "platform/toolkit/fonts.h"
#include "platform/toolkit/message_box.h"
#include "platform/toolkit/modal.h"
#include "platform/toolkit/placement.h"
#include "platform/toolkit/text_bridge.h"
#include "settings/history.h"
#include "settings/settings_file.h"
#include "util/input_dialog.h"
#include "util/numbers.h"
#include "util/stamp.h"
#include "util/text.h"

namespace zelt {

namespace {

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kLime(0, 255, 0);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kGreen(0, 128, 0);

// The window as designed, before the settings give the field its size.
constexpr int kDesignedClientWidth = 862;
constexpr int kDesignedClientHeight = 586;
constexpr int kDesignedFieldWidth = 593;
constexpr int kDesignedFieldHeight = 553;
constexpr int kStatusLeft = 600;

constexpr int kBarThickness = 12;

std::int32_t ClampSide(std::int32_t side) { return std::clamp<std::int32_t>(side, 0, TForm2::kMaxFieldSide); }

QLabel* MakeStatusLabel(QWidget* parent, int top, const QColor& color, bool bold) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);  // a name is shown as typed, never as markup
  label->setFont(tk::WindowFont(19, bold));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  label->setAutoFillBackground(true);  // opaque in the form's colour, also over the field
  label->move(kStatusLeft, top);
  return label;
}

}  // namespace

TForm2::TForm2(Session& session, const std::string& folder, QWidget* parent)
    : QWidget(parent), session_(session), askName_([] { return AskPlayerName(); }) {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(tk::WindowFont(11));
  BuildControls();
  BuildMenu();

  timer1_ = new QTimer(this);
  timer1_->setTimerType(Qt::PreciseTimer);
  timer1_->setInterval(50);
  connect(timer1_, &QTimer::timeout, this, &TForm2::Timer1Timer);
  timer1_->start();

  FormCreate(folder);
}

TForm2::~TForm2() = default;

void TForm2::BuildControls() {
  // A menu bar over the client area, in a plain layout: a main window's
  // dock and tool bar machinery would cost memory and serve nothing here.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  menu_ = new QMenuBar(this);
  layout->setMenuBar(menu_);
  client_ = new QWidget(this);
  layout->addWidget(client_);
  // Fixed size: the window follows its client area and nothing else.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Creation order is the stacking order: the field at the bottom.
  label1_ = new tk::Canvas(client_);
  label1_->move(0, 0);
  label1_->SetFieldSize(kDesignedFieldWidth, kDesignedFieldHeight);
  connect(label1_, &tk::Canvas::MousePressed, this, &TForm2::Label1MouseDown);

  label3_ = MakeStatusLabel(client_, 64, kRed, false);
  label2_ = MakeStatusLabel(client_, 8, kGreen, false);
  label4_ = MakeStatusLabel(client_, 128, kRed, true);
  label4_->setToolTip(QStringLiteral("Левая кнопка мыши останавливает красную полосу"));
  label5_ = MakeStatusLabel(client_, 152, kBlue, true);
  label5_->setToolTip(QStringLiteral("Правая кнопка мыши останавливает синюю полосу"));

  SetClientSize(kDesignedClientWidth, kDesignedClientHeight);
}

void TForm2::BuildMenu() {
  auto addItem = [this](QMenu* menu, const QString& caption, const QKeySequence& shortcut, void (TForm2::*handler)()) {
    QAction* action = menu->addAction(caption);
    action->setShortcut(shortcut);
    action->setAutoRepeat(false);  // holding F2 must not start game after game
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  QMenu* n1 = menu_->addMenu(QStringLiteral("Игра"));
  n2_ = addItem(n1, QStringLiteral("Новая игра"), QKeySequence(Qt::Key_F2), &TForm2::N2Click);
  n1->addSeparator();
  n5_ = addItem(n1, QStringLiteral("Параметры..."), QKeySequence(Qt::Key_F5), &TForm2::N5Click);
  n1->addSeparator();
  n14_ = addItem(n1, QStringLiteral("Выход"), QKeySequence(Qt::ALT | Qt::Key_F4), &TForm2::N14Click);
  QMenu* n15 = menu_->addMenu(QStringLiteral("Справка"));
  n16_ = addItem(n15, QStringLiteral("Вызов справки..."), QKeySequence(Qt::Key_F1), &TForm2::N16Click);
}

void TForm2::FormCreate(const std::string& folder) {
  try {
    setWindowTitle(tk::ToQString(session_.title));
    session_.settingsPath = SettingsPathFor(folder);
    NormaliseSettingsFile(session_.settingsList, session_.settingsPath, session_.title);
    session_.historyPath = HistoryPathFor(folder);
    PrepareHistoryLog(session_.historyPath);
    SetStatus(label2_, "Нет имени игрока!"_cp);
    SetStatus(label3_, {});
    SetStatus(label4_, {});
    SetStatus(label5_, {});
    session_.game.playerName.clear();
    session_.game.state = StateIdle();
    ReadGameSettings(session_.settingsList, session_.settings);
    LayoutGameWindow();
  } catch (const std::exception& error) {
    // As the toolkit does for an error escaping a handler: the box, then on.
    tk::ShowErrorBox(tk::ToQString(error.what()));
  }
}

void TForm2::SetDialogs(QWidget* form3, QWidget* form4) {
  SetDialogMakers([form3] { return form3; }, [form4] { return form4; });
}

void TForm2::SetDialogMakers(DialogMaker makeForm3, DialogMaker makeForm4) {
  form3_ = nullptr;
  form4_ = nullptr;
  makeForm3_ = std::move(makeForm3);
  makeForm4_ = std::move(makeForm4);
}

void TForm2::SetNameAsker(NameAsker asker) { askName_ = std::move(asker); }

void TForm2::SetClientSize(int width, int height) { client_->setFixedSize(width, height); }

void TForm2::LayoutGameWindow() {
  const GameSettings& s = session_.settings;
  const std::int32_t width = ClampSide(s.dlinax);
  const std::int32_t height = ClampSide(s.dlinay);
  label1_->move(0, 0);
  label1_->SetFieldSize(width, height);
  label2_->move(width + 4, label2_->y());
  label3_->move(label2_->x(), label3_->y());
  SetClientSize(MaxOfInts({250, width}) + 300, MaxOfInts({120, height}));
  WakeTimer();
}

void TForm2::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) tk::CenterOnScreen(this);
  WakeTimer();
}

void TForm2::WakeTimer() {
  if (!timer1_->isActive()) timer1_->start();
}

void TForm2::SetStatus(QLabel* label, const std::string& cp1251) {
  const QString text = tk::ToLabelText(cp1251);
  if (label->text() == text) return;
  label->setText(text);
  label->adjustSize();
  statusChanged_ = true;
}

void TForm2::ShowGreeting(const char* patternUtf8) {
  SetStatus(label2_, FillPattern(os::Utf8ToCp1251(patternUtf8), {session_.game.playerName, "\r"}));
}

void TForm2::Timer1Timer() {
  if (!isVisible()) {
    // Nothing to do until the window is shown, which wakes the timer.
    timer1_->stop();
    return;
  }
  const std::string& state = session_.game.state;
  const std::uint64_t fieldBefore = label1_->Changes();
  statusChanged_ = false;
  if (state == StateIdle()) {
    IdlePart();
  } else if (state == StatePlaying()) {
    PlayingPart();
  } else if (state == StateWon()) {
    WonPart();
  } else if (state == StateLost()) {
    LostPart();
  }
  // An idle or verdict screen that a tick leaves as it was stays so until a
  // menu command, a press on the field or a new layout, which wake the timer:
  // the ticks between them would change nothing.
  if (state != StatePlaying() && !statusChanged_ && label1_->Changes() == fieldBefore) timer1_->stop();
}

void TForm2::IdlePart() {
  GameState& game = session_.game;
  // No tick may arrive while the name dialog is open; restarting also
  // starts the 50 ms afresh, as on every idle tick.
  timer1_->stop();
  if (game.playerName.empty()) {
    game.playerName = askName_ ? askName_() : std::string();
    if (game.playerName.empty()) game.playerName = "Игрок"_cp;
    AppendTextLine(session_.historyPath, PlayerEntry(game.playerName, FormatStamp(session_.clock)));
  }
  timer1_->start();

  const std::int32_t w = label1_->FieldWidth();
  const std::int32_t h = label1_->FieldHeight();
  label1_->Text(MaxOfInts({0, w / 2 - 145}), 5, QStringLiteral("Добро пожаловать в игру"), 18, kBlue, kWhite);
  label1_->Text(MaxOfInts({0, w / 2 - 260}), MaxOfInts({40, h / 2 - 30}), tk::ToQString(session_.title), 40, kRed,
                kLime);
  ShowGreeting("%s!%sВыберите действие!");
  SetStatus(label3_, "F2 - новая игра\rF5 - параметры игры"_cp);
  SetStatus(label4_, {});
  SetStatus(label5_, {});
}

void TForm2::PlayingPart() {
  GameSettings& s = session_.settings;
  AdvanceBars(s, session_.game);
  const std::int64_t w = label1_->FieldWidth();
  const std::int64_t h = label1_->FieldHeight();
  // Sums of settings in 64 bits: any 32-bit value may stand in the file.
  const std::int64_t p0y = s.p0.y, p1x = s.p1.x;
  label1_->FillRect(0, p0y, s.p0.x, p0y + kBarThickness, kBlue, kBlue);
  label1_->FillRect(p1x, 0, p1x + kBarThickness, s.p1.y, kRed, kRed);
  const std::int64_t road0Far = std::int64_t{s.polosa0.x} + s.polosa0.width;
  label1_->Line(s.polosa0.x, s.polosa0.y, s.polosa0.x, h, kRed);
  label1_->Line(road0Far, s.polosa0.y, road0Far, h, kRed);
  const std::int64_t road1Far = std::int64_t{s.polosa1.y} + s.polosa1.width;
  label1_->Line(s.polosa1.x, s.polosa1.y, w, s.polosa1.y, kBlue);
  label1_->Line(s.polosa1.x, road1Far, w, road1Far, kBlue);
  ShowGreeting("%s!%sОстановите полосы!");
  SetStatus(label4_, "Левая кнопка мыши"_cp);
  SetStatus(label5_, "Правая кнопка мыши"_cp);
}

void TForm2::WonPart() {
  const std::string& name = session_.game.playerName;
  label1_->Text(5, 0, tk::ToQString(FillPattern("УРА! %s,"_cp, {name})), 20, kBlue, kLime);
  label1_->Text(5, 35, QStringLiteral("Вы остановили полосы вовремя!!!"), 20, kBlue, kLime);
  ShowGreeting("%s!%sОстановлено без ошибок!");
}

void TForm2::LostPart() {
  const GameState& game = session_.game;
  label1_->Text(5, 0, tk::ToQString(FillPattern("Увы! %s, Вы проиграли!"_cp, {game.playerName})), 18, kBlack, kRed);
  label1_->Text(5, 35, tk::ToQString(FillPattern("Ошибки: синяя на %d пикселов;"_cp, {IntToText(game.dd[0])})), 18,
                kBlack, kRed);
  label1_->Text(5, 70, tk::ToQString(FillPattern("   красная на %d пикселов"_cp, {IntToText(game.dd[1])})), 18, kBlack,
                kRed);
  ShowGreeting("%s!%sВы проиграли!");
}

void TForm2::Label1MouseDown(Qt::MouseButton button) {
  MouseButton which;
  switch (button) {
    case Qt::LeftButton: which = MouseButton::Left; break;
    case Qt::RightButton: which = MouseButton::Right; break;
    case Qt::MiddleButton: which = MouseButton::Middle; break;
    default: return;  // the field knows three buttons only
  }
  GameState& game = session_.game;
  if (!StopBar(session_.settings, game, which)) return;
  AppendTextLine(session_.historyPath, game.state == StateWon() ? WinEntry() : LossEntry(game.dd[0], game.dd[1]));
  WakeTimer();
}

void TForm2::N2Click() {
  NewGame(session_.settings, session_.game, session_.random);
  label1_->Wipe();
  WakeTimer();
}

void TForm2::N5Click() {
  session_.game.state = StateIdle();
  WakeTimer();
  if (!form3_ && makeForm3_) form3_ = makeForm3_();
  if (form3_) tk::ShowModal(form3_);
  label1_->Wipe();
  LayoutGameWindow();
}

void TForm2::N14Click() { close(); }

void TForm2::N16Click() {
  session_.game.state = StateIdle();
  WakeTimer();
  // Its help text comes from the title, which never changes during a run:
  // built now, it reads as it would have at start-up.
  if (!form4_ && makeForm4_) form4_ = makeForm4_();
  if (form4_) tk::ShowModal(form4_);
}

}  // namespace zelt

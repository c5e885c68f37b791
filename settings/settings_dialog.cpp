// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <cstdint>
#include <iterator>
#include <utility>

#include "platform/toolkit/fonts.h"
#include "platform/toolkit/message_box.h"
#include "platform/toolkit/placement.h"
#include "platform/toolkit/text_bridge.h"
#include "settings/history.h"
#include "util/numbers.h"

namespace zelt {
namespace {

// Fixed client size; every control is placed at absolute pixel positions inside it.
constexpr int kClientWidth = 283;
constexpr int kClientHeight = 220;

// Sized to its text by adjustSize, so each label's run of blanks reaches under the edit placed
// over it.
QLabel* MakeLabel(QWidget* parent, int left, int top, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);  // the blanks under the edits must stay
  label->move(left, top);
  label->adjustSize();
  return label;
}

QLineEdit* MakeEdit(QWidget* parent, int left, int top) {
  auto* edit = new QLineEdit(parent);
  edit->setGeometry(left, top, 33, 21);
  return edit;
}

QPushButton* MakeButton(QWidget* parent, int left, int top, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setGeometry(left, top, 75, 25);
  return button;
}

// Bounds are worked out in 64 bits; the steps before each one keep the result
// within 32 bits, so the narrowing store is exact.
void LimitBelow(std::int32_t& value, std::int64_t lower) {
  // A value already inside the bound is left untouched; only a crossed bound is stored.
  if (value < lower) value = static_cast<std::int32_t>(lower);
}
void LimitAbove(std::int32_t& value, std::int64_t upper) {
  if (value > upper) value = static_cast<std::int32_t>(upper);
}

// The program's limits, each step on the values the steps before it left.
void LimitGameSettings(GameSettings& s) {
  // dlinax ends in 400..1200 and dlinay in 300..1000 before the strips are limited against them.
  LimitBelow(s.dlinax, 400);
  LimitAbove(s.dlinax, 1200);
  LimitBelow(s.dlinay, 300);
  LimitAbove(s.dlinay, 1000);
  LimitBelow(s.polosa0.width, 3);
  LimitAbove(s.polosa0.width, 50);
  LimitBelow(s.polosa0.x, 100);
  // Never below 346 (400 - 50 - 4), so this upper bound cannot undercut the lower bound 100;
  // dlinax 600, width 20 and a typed 900 give 576.
  LimitAbove(s.polosa0.x, std::int64_t{s.dlinax} - s.polosa0.width - 4);
  LimitBelow(s.polosa1.width, 3);
  LimitAbove(s.polosa1.width, 50);
  LimitBelow(s.polosa1.y, 80);
  // Likewise at least 246 (300 - 50 - 4), above the lower bound 80.
  LimitAbove(s.polosa1.y, std::int64_t{s.dlinay} - s.polosa1.width - 4);
  LimitBelow(s.p0.y, 0);
  // p0.y ends between 0 and polosa1.y - 16, which is at least 64, and p1.x below polosa0.x - 16,
  // at least 84; with polosa0.x 576, p1.x is at most 560.
  LimitAbove(s.p0.y, std::int64_t{s.polosa1.y} - 16);
  LimitBelow(s.p1.x, 0);
  LimitAbove(s.p1.x, std::int64_t{s.polosa0.x} - 16);
}

}  // namespace

TForm3::TForm3(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      session_(session) {
  setWindowTitle(QStringLiteral("Параметры игры (настройки игры)"));
  setFont(tk::WindowFont(11));
  setFixedSize(kClientWidth, kClientHeight);

  // Labels first: the edits stand on top of their blank stretches.
  label1_ = MakeLabel(this, 8, 8, QStringLiteral("Размер игрового поля:                х"));
  label2_ = MakeLabel(this, 8, 32, QStringLiteral("Позиция (положение) синей полосы: (0;             )"));
  label3_ = MakeLabel(this, 8, 56, QStringLiteral("Позиция (положение) красной полосы: (            ; 0)"));
  label4_ = MakeLabel(this, 8, 80, QStringLiteral("Позиция (положение) дороги для синей полосы:"));
  label5_ = MakeLabel(this, 8, 96, QStringLiteral("(             ; 0), ширина:"));
  label6_ = MakeLabel(this, 8, 120, QStringLiteral("Позиция (положение) дороги для красной полосы:"));
  label7_ = MakeLabel(this, 8, 136, QStringLiteral("(0;            ), ширина:"));
  label8_ = MakeLabel(this, 8, 200, QStringLiteral("В устанавливаемых значениях есть свои пределы."));
  // Only WindowText, the colour QLabel draws its text with, is changed on a copy of the label's
  // own palette.
  QPalette red = label8_->palette();
  red.setColor(QPalette::WindowText, QColor(255, 0, 0));
  label8_->setPalette(red);

  edit1_ = MakeEdit(this, 136, 8);
  edit2_ = MakeEdit(this, 184, 8);
  edit3_ = MakeEdit(this, 216, 32);
  edit4_ = MakeEdit(this, 216, 56);
  edit5_ = MakeEdit(this, 16, 96);
  edit6_ = MakeEdit(this, 120, 96);
  edit7_ = MakeEdit(this, 24, 136);
  edit8_ = MakeEdit(this, 112, 136);

  // Every button gets the same 75 by 25 box; the three stand 88 pixels apart in a row at top 168.
  button1_ = MakeButton(this, 16, 168, QStringLiteral("OK"));
  button2_ = MakeButton(this, 104, 168, QStringLiteral("Отмена"));
  button3_ = MakeButton(this, 192, 168, QStringLiteral("Применить"));
  // As the default button, OK is pressed by Enter in an edit, which applies and closes.
  button1_->setDefault(true);

  QWidget* order[] = {button1_, button2_, button3_, edit1_, edit2_, edit3_, edit4_, edit5_, edit6_, edit7_, edit8_};
  // Chains neighbouring pairs: the three buttons, then the edits in field order.
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  button1_->setFocus();  // the first showing starts at the head of the tab order

  connect(button1_, &QPushButton::clicked, this, &TForm3::Button1Click);
  connect(button2_, &QPushButton::clicked, this, &TForm3::Button2Click);
  connect(button3_, &QPushButton::clicked, this, &TForm3::Button3Click);
}

// Runs on each showing that is not a restore and overwrites the edits from session_.settings,
// dropping text typed but never applied.
void TForm3::FormShow() {
  const GameSettings& s = session_.settings;
  edit1_->setText(QString::number(s.dlinax));
  edit2_->setText(QString::number(s.dlinay));
  edit3_->setText(QString::number(s.p0.y));
  edit4_->setText(QString::number(s.p1.x));
  edit5_->setText(QString::number(s.polosa0.x));
  edit6_->setText(QString::number(s.polosa0.width));
  edit7_->setText(QString::number(s.polosa1.y));
  edit8_->setText(QString::number(s.polosa1.width));
}

bool TForm3::ApplySettings() {
  GameSettings& s = session_.settings;
  // Each field is set as soon as its edit is read, so a conversion error
  // leaves the earlier ones changed and unlimited.
  const std::pair<QLineEdit*, std::int32_t*> reads[] = {
      {edit1_, &s.dlinax},    {edit2_, &s.dlinay},        {edit3_, &s.p0.y},      {edit4_, &s.p1.x},
      {edit5_, &s.polosa0.x}, {edit6_, &s.polosa0.width}, {edit7_, &s.polosa1.y}, {edit8_, &s.polosa1.width},
  };
  try {
    // Each edit's text goes to code page 1251 first, a character it lacks becoming '?'.
    for (const auto& [edit, field] : reads) *field = ParseLooseInt32(tk::ToCp1251(edit->text()));
  } catch (const ConversionError& error) {
    // error.what() is taken as code page 1251 text.
    tk::ShowErrorBox(tk::ToQString(error.what()));
    return false;
  }

  // The edits are not refreshed: after Применить with 2000 typed, dlinax becomes 1200 while the
  // edit still reads 2000 until the next showing.
  LimitGameSettings(s);

  LineList& list = session_.settingsList;
  // Each call rewrites the last line holding the key, or appends one when none does.
  WriteKeyValue(list, "dlinax=", IntToText(s.dlinax));
  WriteKeyValue(list, "dlinay=", IntToText(s.dlinay));
  // p0.x, p1.y, polosa0.y and polosa1.x have no edit: the file gets 0 for them, while
  // session_.settings keeps what it held.
  WriteKeyValue(list, "p0=", "0|" + IntToText(s.p0.y));
  WriteKeyValue(list, "p1=", IntToText(s.p1.x) + "|0");
  WriteKeyValue(list, "polosa0=", IntToText(s.polosa0.x) + "|0|" + IntToText(s.polosa0.width));
  WriteKeyValue(list, "polosa1=", "0|" + IntToText(s.polosa1.y) + "|" + IntToText(s.polosa1.width));
  SaveTextFile(list, session_.settingsPath);  // a failed write is not reported
  // Logged after the save, whether or not the save succeeded.
  AppendTextLine(session_.historyPath, ParametersEntry(s));
  return true;
}

void TForm3::Button1Click() {
  // On a conversion error the dialog stays open with the text as typed.
  if (ApplySettings()) close();
}

// Closes without reading the edits; session_.settings and the file stay as they were.
void TForm3::Button2Click() { close(); }

void TForm3::Button3Click() { ApplySettings(); }

void TForm3::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // restored by the window system, not shown anew
  FormShow();
  // Centred on every showing, so a dialog the user moved comes back in the middle.
  tk::CenterOnScreen(this);
}

void TForm3::keyPressEvent(QKeyEvent* event) {
  // No button of this dialog is a cancel button: Esc does not close it.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // Accepted, so the key goes no further, not even to the parent.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace zelt

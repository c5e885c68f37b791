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

constexpr int kClientWidth = 283;
constexpr int kClientHeight = 220;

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
  if (value < lower) value = static_cast<std::int32_t>(lower);
}
void LimitAbove(std::int32_t& value, std::int64_t upper) {
  if (value > upper) value = static_cast<std::int32_t>(upper);
}

// The program's limits, each step on the values the steps before it left.
void LimitGameSettings(GameSettings& s) {
  LimitBelow(s.dlinax, 400);
  LimitAbove(s.dlinax, 1200);
  LimitBelow(s.dlinay, 300);
  LimitAbove(s.dlinay, 1000);
  LimitBelow(s.polosa0.width, 3);
  LimitAbove(s.polosa0.width, 50);
  LimitBelow(s.polosa0.x, 100);
  LimitAbove(s.polosa0.x, std::int64_t{s.dlinax} - s.polosa0.width - 4);
  LimitBelow(s.polosa1.width, 3);
  LimitAbove(s.polosa1.width, 50);
  LimitBelow(s.polosa1.y, 80);
  LimitAbove(s.polosa1.y, std::int64_t{s.dlinay} - s.polosa1.width - 4);
  LimitBelow(s.p0.y, 0);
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
  Label1 = MakeLabel(this, 8, 8, QStringLiteral("Размер игрового поля:                х"));
  Label2 = MakeLabel(this, 8, 32, QStringLiteral("Позиция (положение) синей полосы: (0;             )"));
  Label3 = MakeLabel(this, 8, 56, QStringLiteral("Позиция (положение) красной полосы: (            ; 0)"));
  Label4 = MakeLabel(this, 8, 80, QStringLiteral("Позиция (положение) дороги для синей полосы:"));
  Label5 = MakeLabel(this, 8, 96, QStringLiteral("(             ; 0), ширина:"));
  Label6 = MakeLabel(this, 8, 120, QStringLiteral("Позиция (положение) дороги для красной полосы:"));
  Label7 = MakeLabel(this, 8, 136, QStringLiteral("(0;            ), ширина:"));
  Label8 = MakeLabel(this, 8, 200, QStringLiteral("В устанавливаемых значениях есть свои пределы."));
  QPalette red = Label8->palette();
  red.setColor(QPalette::WindowText, QColor(255, 0, 0));
  Label8->setPalette(red);

  Edit1 = MakeEdit(this, 136, 8);
  Edit2 = MakeEdit(this, 184, 8);
  Edit3 = MakeEdit(this, 216, 32);
  Edit4 = MakeEdit(this, 216, 56);
  Edit5 = MakeEdit(this, 16, 96);
  Edit6 = MakeEdit(this, 120, 96);
  Edit7 = MakeEdit(this, 24, 136);
  Edit8 = MakeEdit(this, 112, 136);

  Button1 = MakeButton(this, 16, 168, QStringLiteral("OK"));
  Button2 = MakeButton(this, 104, 168, QStringLiteral("Отмена"));
  Button3 = MakeButton(this, 192, 168, QStringLiteral("Применить"));
  Button1->setDefault(true);

  QWidget* order[] = {Button1, Button2, Button3, Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  Button1->setFocus();  // the first showing starts at the head of the tab order

  connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);
}

void TForm3::FormShow() {
  const GameSettings& s = session_.settings;
  Edit1->setText(QString::number(s.dlinax));
  Edit2->setText(QString::number(s.dlinay));
  Edit3->setText(QString::number(s.p0.y));
  Edit4->setText(QString::number(s.p1.x));
  Edit5->setText(QString::number(s.polosa0.x));
  Edit6->setText(QString::number(s.polosa0.width));
  Edit7->setText(QString::number(s.polosa1.y));
  Edit8->setText(QString::number(s.polosa1.width));
}

bool TForm3::ApplySettings() {
  GameSettings& s = session_.settings;
  // Each field is set as soon as its edit is read, so a conversion error
  // leaves the earlier ones changed and unlimited.
  const std::pair<QLineEdit*, std::int32_t*> reads[] = {
      {Edit1, &s.dlinax},    {Edit2, &s.dlinay},        {Edit3, &s.p0.y},      {Edit4, &s.p1.x},
      {Edit5, &s.polosa0.x}, {Edit6, &s.polosa0.width}, {Edit7, &s.polosa1.y}, {Edit8, &s.polosa1.width},
  };
  try {
    for (const auto& [edit, field] : reads) *field = ParseLooseInt32(tk::ToCp1251(edit->text()));
  } catch (const ConversionError& error) {
    tk::ShowErrorBox(tk::ToQString(error.what()));
    return false;
  }

  LimitGameSettings(s);

  LineList& list = session_.settingsList;
  WriteKeyValue(list, "dlinax=", IntToText(s.dlinax));
  WriteKeyValue(list, "dlinay=", IntToText(s.dlinay));
  WriteKeyValue(list, "p0=", "0|" + IntToText(s.p0.y));
  WriteKeyValue(list, "p1=", IntToText(s.p1.x) + "|0");
  WriteKeyValue(list, "polosa0=", IntToText(s.polosa0.x) + "|0|" + IntToText(s.polosa0.width));
  WriteKeyValue(list, "polosa1=", "0|" + IntToText(s.polosa1.y) + "|" + IntToText(s.polosa1.width));
  SaveTextFile(list, session_.settingsPath);  // a failed write is not reported
  AppendTextLine(session_.historyPath, ParametersEntry(s));
  return true;
}

void TForm3::Button1Click() {
  if (ApplySettings()) close();
}

void TForm3::Button2Click() { close(); }

void TForm3::Button3Click() { ApplySettings(); }

void TForm3::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // restored by the window system, not shown anew
  FormShow();
  tk::CenterOnScreen(this);
}

void TForm3::keyPressEvent(QKeyEvent* event) {
  // No button of this dialog is a cancel button: Esc does not close it.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace zelt

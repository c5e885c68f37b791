// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>

#include "settings/session.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zelt {

// Form3: the settings dialog, created once at start-up and shown modally by
// the game window (tk::ShowModal); closing it hides it.
//
// Its edits show eight fields of session.settings; applying reads them back,
// limits them, rewrites the settings file and logs the parameters.
class TForm3 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm3(Session& session, QWidget* parent = nullptr);

  // The controls keep their designer names so tests and callers can reach them.
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label7;
  QLabel* Label8;
  QLineEdit* Edit1;      // dlinax
  QLineEdit* Edit2;      // dlinay
  QLineEdit* Edit3;      // p0.y
  QLineEdit* Edit4;      // p1.x
  QLineEdit* Edit5;      // polosa0.x
  QLineEdit* Edit6;      // polosa0.width
  QLineEdit* Edit7;      // polosa1.y
  QLineEdit* Edit8;      // polosa1.width
  QPushButton* Button1;  // "OK"
  QPushButton* Button2;  // "Отмена"
  QPushButton* Button3;  // "Применить"

  void FormShow();
  void Button1Click();
  void Button2Click();
  void Button3Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // False when an edit could not be converted: the error has been shown and
  // nothing was written.
  bool ApplySettings();

  Session& session_;
};

}  // namespace zelt

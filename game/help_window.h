// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zelt {

// Form4: the help window, created once at start-up (caption and text built
// then from the application title) and shown modally by the game window.
class TForm4 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm4(QWidget* parent = nullptr);

  // Designer names, reachable by tests.
  QLabel* Image1;
  QPlainTextEdit* Memo1;
  QPushButton* Button1;  // "Понятно!"

  void Button1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormCreate();
};

}  // namespace zelt

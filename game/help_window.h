// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zelt {

// Form4: the help window, created at its first showing (caption and text built
// then from the application title, which never changes) and kept for the run,
// shown modally by the game window.
class TForm4 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm4(QWidget* parent = nullptr);

  // Controls by their designer names, for tests.
  QLabel* Image1() const { return image1_; }
  QPlainTextEdit* Memo1() const { return memo1_; }
  QPushButton* Button1() const { return button1_; }  // "Понятно!"

  void Button1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormCreate();

  QLabel* image1_ = nullptr;
  QPlainTextEdit* memo1_ = nullptr;
  QPushButton* button1_ = nullptr;
};

}  // namespace zelt

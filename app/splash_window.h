// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form1: the splash at start and the fade at the end; the main window.
#include <QWidget>
#include <functional>

class QLabel;
class QTimer;

namespace zelt {

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);

  // The window shown modally once the splash is over.
  void SetGameWindow(QWidget* form2) { form2_ = form2; }
  // Called once the game window has closed, before the fade: that window is
  // never shown again, so its owner may free it (and the memory of its
  // window and dialogs) while the splash fades.
  void SetGameOver(std::function<void()> gameOver) { gameOver_ = std::move(gameOver); }
  // What ends the run when the fade is over or the window is closed;
  // QCoreApplication::quit unless replaced (tests).
  void SetTerminate(std::function<void()> terminate) { terminate_ = std::move(terminate); }

  void Timer1Timer();
  void Timer2Timer();

  // AlphaBlendValue: 255 opaque .. 0 transparent.
  int AlphaBlendValue() const { return alpha_; }
  bool GameShown() const { return gameShown_; }
  QLabel* Label1() const { return label1_; }
  QLabel* Image1() const { return image1_; }
  QTimer* Timer1() const { return timer1_; }
  QTimer* Timer2() const { return timer2_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void SetAlphaBlendValue(int value);
  void FitNotice();

  QWidget* form2_ = nullptr;
  std::function<void()> terminate_;
  std::function<void()> gameOver_;
  QLabel* image1_ = nullptr;
  QLabel* label1_ = nullptr;
  QTimer* timer1_ = nullptr;
  QTimer* timer2_ = nullptr;
  int alpha_ = 255;
  bool gameShown_ = false;
};

}  // namespace zelt

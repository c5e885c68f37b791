// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/splash_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>

#include "data/pictures.h"
#include "platform/toolkit/fonts.h"
#include "platform/toolkit/modal.h"
#include "platform/toolkit/placement.h"

namespace zelt {

TForm1::TForm1(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setWindowTitle(QStringLiteral("Form1"));
  setFixedSize(400, 300);

  image1_ = new QLabel(this);
  image1_->setGeometry(0, 0, 400, 300);
  image1_->setPixmap(SplashPicture(devicePixelRatioF()));

  label1_ = new QLabel(QStringLiteral("Программа закрывается..."), this);
  label1_->setTextFormat(Qt::PlainText);
  label1_->setGeometry(8, 160, 384, 37);
  label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette palette = label1_->palette();
  palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
  label1_->setPalette(palette);
  label1_->hide();

  timer1_ = new QTimer(this);
  timer1_->setTimerType(Qt::PreciseTimer);
  connect(timer1_, &QTimer::timeout, this, &TForm1::Timer1Timer);
  timer2_ = new QTimer(this);
  timer2_->setInterval(500);
  connect(timer2_, &QTimer::timeout, this, &TForm1::Timer2Timer);

  terminate_ = [] { QCoreApplication::quit(); };
  FormCreate();
}

void TForm1::FormCreate() {
  timer1_->setInterval(3000);
  gameShown_ = false;
}

// Only the fade shows the notice, so its font is loaded then, not for the
// whole run.
void TForm1::FitNotice() {
  QFont font = tk::WindowFont(32);
  // The stand-in face runs wider than the one the label was sized for:
  // narrow it just enough to keep the notice whole.
  const int natural = QFontMetrics(font).horizontalAdvance(label1_->text());
  if (natural > label1_->width()) font.setStretch(label1_->width() * 100 / natural);
  label1_->setFont(font);
}

void TForm1::SetAlphaBlendValue(int value) {
  alpha_ = value;
  setWindowOpacity(alpha_ / 255.0);
}

void TForm1::Timer1Timer() {
  if (!gameShown_ && form2_ && !form2_->isVisible()) {
    timer1_->stop();
    hide();
    // Hidden for the whole game: its picture and its window's pixels are
    // painted afresh for the fade.
    image1_->clear();
    destroy();
    tk::ShowModal(form2_);
    if (gameOver_) {
      form2_ = nullptr;
      gameOver_();
    }
    label1_->hide();
    FitNotice();
    image1_->setPixmap(SplashPicture(devicePixelRatioF()));
    show();
    timer1_->start(5);
    timer2_->start();
    gameShown_ = true;
  }
  if (alpha_ <= 0) return;
  SetAlphaBlendValue(alpha_ - 1);
  if (alpha_ == 0) {
    timer1_->stop();
    timer2_->stop();
    terminate_();
  }
}

void TForm1::Timer2Timer() { label1_->setVisible(label1_->isHidden()); }

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) tk::CenterOnScreen(this);
}

void TForm1::closeEvent(QCloseEvent* event) {
  // The main window: closing it ends the run at once, splash or fade.
  QWidget::closeEvent(event);
  timer1_->stop();
  timer2_->stop();
  terminate_();
}

}  // namespace zelt

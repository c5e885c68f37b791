// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/pictures.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include "data/mini_field.h"

namespace zelt {

namespace {

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

// A blank white picture of `width` x `height` logical pixels at `dpr`.
QPixmap WhitePixmap(int width, int height, qreal dpr) {
  if (!(dpr >= 1.0)) dpr = 1.0;  // also catches NaN
  QPixmap pixmap(QSize(qRound(width * dpr), qRound(height * dpr)));
  pixmap.setDevicePixelRatio(dpr);
  pixmap.fill(Qt::white);
  return pixmap;
}

}  // namespace

QPixmap SplashPicture(qreal devicePixelRatio) {
  constexpr int kWidth = 400, kHeight = 300;
  QPixmap pixmap = WhitePixmap(kWidth, kHeight, devicePixelRatio);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);

  // The game's picture: the blue bar stopped on its way right, the red bar
  // on its way down and lying over it, then the two roads.
  painter.fillRect(QRect(0, 28, 262, 16), kBlue);
  painter.fillRect(QRect(44, 0, 16, 78), kRed);
  painter.fillRect(QRect(356, 0, 2, kHeight), kRed);
  painter.fillRect(QRect(372, 0, 2, kHeight), kRed);
  painter.fillRect(QRect(0, 236, kWidth, 2), kBlue);
  painter.fillRect(QRect(0, 252, kWidth, 2), kBlue);

  // The title: its first part blue, its end red, on one baseline.
  QFont titleFont(QStringLiteral("Liberation Sans"));
  titleFont.setPixelSize(60);
  titleFont.setBold(true);
  painter.setFont(titleFont);
  const QString head = QStringLiteral("Зельта");
  const QString tail = QStringLiteral("вир");
  const QFontMetrics titleMetrics(titleFont);
  const int titleWidth = titleMetrics.horizontalAdvance(head + tail);
  // Centred between the left edge and the red road lines.
  const int left = (356 - titleWidth) / 2;
  // Above the middle, so the closing notice (rows 160 to 196) stands clear of it.
  const int baseline = 118 + titleMetrics.ascent() / 2 - titleMetrics.descent() / 2;
  painter.setPen(kBlue);
  painter.drawText(left, baseline, head);
  painter.setPen(kRed);
  painter.drawText(left + titleMetrics.horizontalAdvance(head), baseline, tail);

  QFont smallFont(QStringLiteral("Liberation Sans"));
  smallFont.setPixelSize(13);
  painter.setFont(smallFont);
  painter.setPen(kRed);
  painter.drawText(QRect(0, kHeight - 26, kWidth, 20), Qt::AlignHCenter | Qt::AlignVCenter,
                   QStringLiteral("© 2013 · автор и разработчик игры «Зельтавир»"));
  return pixmap;
}

QPixmap HelpPicture(qreal devicePixelRatio) {
  QPixmap pixmap = WhitePixmap(80, 80, devicePixelRatio);
  QPainter painter(&pixmap);
  PaintMiniField(painter, 80);
  return pixmap;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int side : {16, 32, 48}) icon.addPixmap(QPixmap::fromImage(ProgramIconImage(side)));
  return icon;
}

QImage ProgramIconImage(int side) {
  QImage image(qMax(1, side), qMax(1, side), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintMiniField(painter, image.width());
  return image;
}

}  // namespace zelt

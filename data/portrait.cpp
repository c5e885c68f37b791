// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/portrait.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace zelt {

namespace {

const QColor kSkin(240, 200, 166);
// Ears and neck use this shade, and the nose line draws it 15% darker, so the skin tones stay one
// family.
const QColor kSkinShade(222, 172, 136);
const QColor kHair(78, 52, 38);
const QColor kSweater(38, 72, 140);
const QColor kSweaterShade(28, 54, 110);
const QColor kCollar(245, 245, 240);
const QColor kInk(40, 32, 30);

// Fills the whole 205 x 256 picture, so it must run first: each later painter draws over what came
// before.
void PaintBackground(QPainter& p) {
  // The gradient runs from y 0 to the picture's full height, so it spans exactly top to bottom.
  QLinearGradient sky(0, 0, 0, 256);
  sky.setColorAt(0.0, QColor(226, 236, 248));
  sky.setColorAt(1.0, QColor(196, 212, 234));
  p.fillRect(QRectF(0, 0, 205, 256), sky);
  // The game's bars and roads, faint behind the sitter.
  p.fillRect(QRectF(0, 30, 150, 9), QColor(150, 170, 235));
  p.fillRect(QRectF(22, 0, 9, 120), QColor(235, 160, 160));
  p.fillRect(QRectF(176, 0, 2, 256), QColor(235, 160, 160));
  p.fillRect(QRectF(186, 0, 2, 256), QColor(235, 160, 160));
}

// The shapes are mirrored about x = 102.5, the picture's middle: 12 and 193, 78 and 127, and the
// stripes at 60 and 141 all add up to 205.
void PaintBody(QPainter& p) {
  QPainterPath sweater;
  sweater.moveTo(12, 256);
  sweater.cubicTo(14, 214, 40, 198, 78, 192);
  sweater.lineTo(127, 192);
  sweater.cubicTo(165, 198, 191, 214, 193, 256);
  // Closing the path joins (193, 256) back to (12, 256) along the picture's bottom edge.
  sweater.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(kSweater);
  p.drawPath(sweater);
  p.setBrush(kSweaterShade);
  p.drawRect(QRectF(60, 230, 4, 26));
  p.drawRect(QRectF(141, 230, 4, 26));

  // Neck, then the shirt collar over it.
  p.setBrush(kSkinShade);
  // Drawn after the sweater so the neck covers its top edge (rows 192 to 200), then the collar is
  // drawn over both.
  p.drawRect(QRectF(84, 160, 37, 40));
  // The collar's outer V ends at row 222 and its inner V at row 206, so a white band 16 rows deep
  // remains at the point.
  QPainterPath collar;
  collar.moveTo(76, 193);
  collar.lineTo(102.5, 222);
  collar.lineTo(129, 193);
  collar.lineTo(121, 188);
  collar.lineTo(102.5, 206);
  collar.lineTo(84, 188);
  collar.closeSubpath();
  p.setBrush(kCollar);
  p.drawPath(collar);
}

void PaintHead(QPainter& p) {
  p.setPen(Qt::NoPen);
  // Ears behind the face.
  p.setBrush(kSkinShade);
  // Drawn before the face, whose ellipse starts at x 52 and so hides each ear's inner part.
  p.drawEllipse(QRectF(46, 104, 16, 28));
  p.drawEllipse(QRectF(143, 104, 16, 28));

  // Centred left of and above the face's middle (102.5, 114), so the face is lit from the upper
  // left.
  QRadialGradient face(QPointF(92, 100), 70);
  face.setColorAt(0.0, kSkin.lighter(104));
  face.setColorAt(1.0, kSkin.darker(104));
  p.setBrush(face);
  p.drawEllipse(QRectF(52, 52, 101, 124));

  // Hair: a cap over the crown with a side parting.
  QPainterPath hair;
  hair.moveTo(50, 112);
  hair.cubicTo(40, 58, 70, 36, 104, 38);
  hair.cubicTo(140, 38, 166, 60, 155, 112);
  hair.cubicTo(150, 92, 146, 80, 136, 74);
  hair.cubicTo(118, 82, 90, 80, 74, 66);
  hair.cubicTo(64, 80, 58, 92, 50, 112);
  hair.closeSubpath();
  p.setBrush(kHair);
  p.drawPath(hair);

  // Short beard along the jaw.
  QPainterPath beard;
  beard.moveTo(56, 128);
  beard.cubicTo(60, 168, 84, 178, 102.5, 178);
  beard.cubicTo(121, 178, 145, 168, 149, 128);
  beard.cubicTo(142, 150, 128, 158, 102.5, 158);
  beard.cubicTo(77, 158, 63, 150, 56, 128);
  beard.closeSubpath();
  // Still uses the brush set for the hair.
  p.drawPath(beard);
}

void PaintFeatures(QPainter& p) {
  // Eyebrows.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kHair, 4, Qt::SolidLine, Qt::RoundCap));
  // Qt measures arc angles in sixteenths of a degree: from 30° through 120° spans the upper part
  // of the ellipse, so the brows arch upward.
  p.drawArc(QRectF(68, 88, 26, 12), 30 * 16, 120 * 16);
  p.drawArc(QRectF(111, 88, 26, 12), 30 * 16, 120 * 16);

  // Eyes.
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(72, 102, 18, 11));
  p.drawEllipse(QRectF(115, 102, 18, 11));
  p.setBrush(QColor(70, 110, 70));
  p.drawEllipse(QRectF(77, 102.5, 9, 10));
  p.drawEllipse(QRectF(120, 102.5, 9, 10));
  p.setBrush(kInk);
  p.drawEllipse(QRectF(79.5, 105, 4, 5));
  p.drawEllipse(QRectF(122.5, 105, 4, 5));

  // Round glasses.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kInk, 2.5));
  p.drawEllipse(QRectF(64, 94, 34, 28));
  p.drawEllipse(QRectF(107, 94, 34, 28));
  // The bridge is the upper arc, from 20° to 160°, spanning the gap between the lenses at x 98 and
  // x 107.
  p.drawArc(QRectF(96, 100, 13, 10), 20 * 16, 140 * 16);
  p.drawLine(QPointF(64, 104), QPointF(54, 101));
  p.drawLine(QPointF(141, 104), QPointF(151, 101));

  // Nose.
  p.setPen(QPen(kSkinShade.darker(115), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath nose;
  nose.moveTo(103, 112);
  nose.cubicTo(101, 124, 96, 132, 97, 136);
  nose.cubicTo(100, 139, 106, 139, 109, 136);
  p.drawPath(nose);

  // Moustache and a smile.
  p.setPen(Qt::NoPen);
  p.setBrush(kHair);
  QPainterPath moustache;
  moustache.moveTo(82, 148);
  moustache.cubicTo(88, 138, 100, 140, 102.5, 144);
  moustache.cubicTo(105, 140, 117, 138, 123, 148);
  moustache.cubicTo(114, 146, 106, 148, 102.5, 148);
  moustache.cubicTo(99, 148, 91, 146, 82, 148);
  moustache.closeSubpath();
  p.drawPath(moustache);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(160, 70, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
  // From 205° through 130° the arc ends at 335° and passes 270°, the ellipse's bottom, so it
  // curves down as a smile.
  p.drawArc(QRectF(88, 138, 29, 18), 205 * 16, 130 * 16);
}

}  // namespace

// The pixmap holds kWidth x kHeight times the ratio in device pixels, but painter coordinates stay
// logical: at 1.5, 205 x 256 becomes qRound(307.5) x 384 = 308 x 384.
QPixmap AuthorPortrait(qreal devicePixelRatio) {
  constexpr int kWidth = 205, kHeight = 256;
  if (!(devicePixelRatio >= 1.0)) devicePixelRatio = 1.0;  // also catches NaN
  QPixmap pixmap(QSize(qRound(kWidth * devicePixelRatio), qRound(kHeight * devicePixelRatio)));
  pixmap.setDevicePixelRatio(devicePixelRatio);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintBackground(painter);
  PaintBody(painter);
  PaintHead(painter);
  PaintFeatures(painter);
  return pixmap;
}

}  // namespace zelt

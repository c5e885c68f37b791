// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The field in miniature (the help picture and the program's icon), kept as
// one list of shapes that both the raster painter and the SVG writer draw,
// so the scalable icon cannot drift from the painted one.
#include <QByteArray>
#include <QtGlobal>

class QPainter;

namespace zelt {

// The shapes are laid out on a square of this many units a side; the SVG's
// view box is that square.
inline constexpr int kMiniFieldUnits = 80;

// Paints the shapes over a white square of `side` logical pixels at the
// painter's origin. No shape comes out thinner than one pixel, so the road
// lines survive at 16 x 16.
void PaintMiniField(QPainter& painter, qreal side);

// The same picture as a scalable SVG document.
QByteArray MiniFieldSvg();

}  // namespace zelt

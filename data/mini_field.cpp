// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/mini_field.h"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <cstdint>

namespace zelt {

namespace {

struct Shape {
  double x, y, width, height;  // units
  std::uint32_t rgb;           // 0xRRGGBB
};

constexpr std::uint32_t kBlue = 0x0000ff;
constexpr std::uint32_t kRed = 0xff0000;

// The bars with the red one on top, then the road lines over them, as the
// game draws them.
constexpr Shape kShapes[] = {
    {0, 12, 52, 6, kBlue},                         // the blue bar on its way right
    {14, 0, 6, 44, kRed},                          // the red bar on its way down
    {62, 0, 1, 80, kRed},                          // the red bar's road
    {70, 0, 1, 80, kRed},  {0, 62, 80, 1, kBlue},  // the blue bar's road
    {0, 70, 80, 1, kBlue},
};

QByteArray Number(double value) { return QByteArray::number(value, 'g', 10); }

QByteArray HexColour(std::uint32_t rgb) { return QColor::fromRgb(rgb).name(QColor::HexRgb).toLatin1(); }

}  // namespace

void PaintMiniField(QPainter& painter, qreal side) {
  const qreal unit = side / kMiniFieldUnits;
  for (const Shape& shape : kShapes) {
    painter.fillRect(QRectF(shape.x * unit, shape.y * unit, qMax<qreal>(1.0, shape.width * unit),
                            qMax<qreal>(1.0, shape.height * unit)),
                     QColor::fromRgb(shape.rgb));
  }
}

QByteArray MiniFieldSvg() {
  const QByteArray side = Number(kMiniFieldUnits);
  QByteArray svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<!--\nSPDX-FileCopyrightText: 2026 Зельтавир developers\nSPDX-License-Identifier: GPL-3.0-or-later\n-->\n";
  // Sharp edges, as the raster icons have.
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + side + "\" height=\"" + side + "\" viewBox=\"0 0 " +
         side + ' ' + side + "\" shape-rendering=\"crispEdges\">\n";
  svg += "  <rect x=\"0\" y=\"0\" width=\"" + side + "\" height=\"" + side + "\" fill=\"#ffffff\"/>\n";
  for (const Shape& shape : kShapes) {
    svg += "  <rect x=\"" + Number(shape.x) + "\" y=\"" + Number(shape.y) + "\" width=\"" + Number(shape.width) +
           "\" height=\"" + Number(shape.height) + "\" fill=\"" + HexColour(shape.rgb) + "\"/>\n";
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace zelt

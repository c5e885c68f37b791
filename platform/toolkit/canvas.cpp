// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/canvas.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/toolkit/fonts.h"

namespace zelt::tk {
namespace {

// The part of the field that keeps a picture. A field from an edited settings
// file may be any size; beyond this no screen shows it anyway.
constexpr int kMaxStoredSide = 4096;

// Keeps differences of two coordinates inside int64.
constexpr std::int64_t kCoordLimit = std::int64_t{1} << 60;

// Settled marks kept; a tick of the game leaves at most six.
constexpr std::size_t kMaxSettled = 16;

std::int64_t Tame(std::int64_t v) { return std::clamp(v, -kCoordLimit, kCoordLimit); }

}  // namespace

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetFieldSize(0, 0);
}

void Canvas::SetFieldSize(int width, int height) {
  resize(std::max(width, 0), std::max(height, 0));
  Wipe();
}

void Canvas::Wipe() {
  // A white field needs no picture: it is made when first drawn on.
  buffer_ = QImage();
  settled_.clear();
  update();
}

QRect Canvas::StoredField() const {
  return QRect(0, 0, std::min(width(), kMaxStoredSide), std::min(height(), kMaxStoredSide));
}

QImage& Canvas::Buffer() {
  if (buffer_.isNull()) {
    const QRect field = StoredField();
    const qreal ratio = std::max<qreal>(devicePixelRatioF(), 1.0);
    buffer_ = QImage(static_cast<int>(std::ceil(field.width() * ratio)),
                     static_cast<int>(std::ceil(field.height() * ratio)), QImage::Format_RGB32);
    buffer_.setDevicePixelRatio(ratio);
    buffer_.fill(Qt::white);
  }
  return buffer_;
}

bool Canvas::IsSettled(const Mark& mark) const {
  return std::find(settled_.begin(), settled_.end(), mark) != settled_.end();
}

void Canvas::Settle(const Mark& mark, bool repeatable) {
  std::erase_if(settled_, [&](const Mark& old) { return old.area.intersects(mark.area); });
  if (!repeatable || mark.area.isEmpty()) return;
  if (settled_.size() == kMaxSettled) settled_.erase(settled_.begin());
  settled_.push_back(mark);
}

QRect Canvas::DeviceRect(const QRect& field) const {
  const qreal ratio = buffer_.devicePixelRatio();
  return QRectF(field.x() * ratio, field.y() * ratio, field.width() * ratio, field.height() * ratio).toAlignedRect();
}

QImage Canvas::Picture() const {
  const int w = std::min(width(), kMaxStoredSide);
  const int h = std::min(height(), kMaxStoredSide);
  if (w == 0 || h == 0) return QImage();
  if (buffer_.isNull()) {
    QImage white(w, h, QImage::Format_RGB32);
    white.fill(Qt::white);
    return white;
  }
  if (buffer_.width() == w && buffer_.height() == h) {
    QImage copy = buffer_.copy();
    copy.setDevicePixelRatio(1.0);
    return copy;
  }
  QImage scaled = buffer_.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  scaled.setDevicePixelRatio(1.0);
  return scaled;
}

// The pixels of [x1, x2) x [y1, y2) that lie in the stored field (empty when
// none).
static QRect ClipToField(const QRect& field, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  x1 = std::max<std::int64_t>(x1, field.left());
  y1 = std::max<std::int64_t>(y1, field.top());
  x2 = std::min<std::int64_t>(x2, std::int64_t{field.right()} + 1);
  y2 = std::min<std::int64_t>(y2, std::int64_t{field.bottom()} + 1);
  if (x1 >= x2 || y1 >= y2) return {};
  return QRect(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2 - x1), static_cast<int>(y2 - y1));
}

QRect Canvas::FillClipped(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, const QColor& color) {
  const QRect rect = ClipToField(StoredField(), x1, y1, x2, y2);
  if (rect.isEmpty()) return {};
  QPainter painter(&Buffer());
  painter.fillRect(rect, color);
  return rect;
}

void Canvas::FillRect(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, const QColor& pen,
                      const QColor& brush) {
  x1 = Tame(x1);
  y1 = Tame(y1);
  x2 = Tame(x2);
  y2 = Tame(y2);
  if (x1 >= x2 || y1 >= y2) return;
  const QRect field = StoredField();
  // Beyond one pixel past the field an edge makes no difference to what is
  // filled, outline included: such rectangles share their mark.
  const auto keyX = [&](std::int64_t x) { return std::clamp<std::int64_t>(x, -1, field.width() + 1); };
  const auto keyY = [&](std::int64_t y) { return std::clamp<std::int64_t>(y, -1, field.height() + 1); };
  Mark mark{Mark::Kind::kFill, keyX(x1), keyY(y1), keyX(x2), keyY(y2), pen.rgba(), brush.rgba()};
  if (IsSettled(mark)) return;
  // Outline first, then the inside over it: the edge the field clips away
  // shows no outline.
  mark.area = FillClipped(x1, y1, x2, y2, pen);
  FillClipped(x1 + 1, y1 + 1, x2 - 1, y2 - 1, brush);
  Settle(mark, true);
  // Only what changed is repainted: a tick touches a few thin strips.
  update(mark.area);
}

void Canvas::Line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, const QColor& pen) {
  x1 = Tame(x1);
  y1 = Tame(y1);
  x2 = Tame(x2);
  y2 = Tame(y2);
  const QRect field = StoredField();
  const int fieldWidth = field.width();
  const int fieldHeight = field.height();
  const std::int64_t dx = x2 - x1;
  const std::int64_t dy = y2 - y1;
  if (dx == 0 && dy == 0) return;
  if (dx == 0 || dy == 0) {
    // Axis-aligned: exactly the pixels from the start up to before the end.
    const std::int64_t left = dx >= 0 ? x1 : x2 + 1;
    const std::int64_t right = dx >= 0 ? x2 : x1 + 1;  // exclusive
    const std::int64_t top = dy >= 0 ? y1 : y2 + 1;
    const std::int64_t bottom = dy >= 0 ? y2 : y1 + 1;
    const std::int64_t xEnd = dx == 0 ? x1 + 1 : right;
    const std::int64_t yEnd = dy == 0 ? y1 + 1 : bottom;
    // Its mark is the pixels it covers.
    const QRect covered = ClipToField(field, left, top, xEnd, yEnd);
    if (covered.isEmpty()) return;
    Mark mark{Mark::Kind::kLine, covered.left(), covered.top(), covered.right(),
              covered.bottom(),  pen.rgba(),     pen.rgba()};
    if (IsSettled(mark)) return;
    mark.area = FillClipped(left, top, xEnd, yEnd, pen);
    Settle(mark, true);
    update(mark.area);
    return;
  }
  Mark mark{Mark::Kind::kLine, x1, y1, x2, y2, pen.rgba(), QRgb{0}};
  if (IsSettled(mark)) return;
  // One pixel per step along the major axis, step k at major + k*sign; only
  // the steps whose major coordinate lies in the field are walked.
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const std::int64_t steps = xMajor ? std::abs(dx) : std::abs(dy);
  const std::int64_t majorStart = xMajor ? x1 : y1;
  const std::int64_t minorStart = xMajor ? y1 : x1;
  const std::int64_t minorDelta = xMajor ? dy : dx;
  const std::int64_t sign = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const std::int64_t majorSize = xMajor ? fieldWidth : fieldHeight;
  const std::int64_t minorSize = xMajor ? fieldHeight : fieldWidth;
  if (majorSize == 0 || minorSize == 0) return;
  std::int64_t kFirst = 0;
  std::int64_t kLast = steps - 1;
  if (sign > 0) {
    kFirst = std::max(kFirst, -majorStart);
    kLast = std::min(kLast, majorSize - 1 - majorStart);
  } else {
    kFirst = std::max(kFirst, majorStart - (majorSize - 1));
    kLast = std::min(kLast, majorStart);
  }
  if (kFirst > kLast) return;
  QPainter painter(&Buffer());
  mark.area = field;  // a slanted line's pixels are not worth bounding exactly
  for (std::int64_t k = kFirst; k <= kLast; ++k) {
    // k * minorDelta needs up to 122 bits; rounded to nearest, halves away from 0.
    const __int128 product = static_cast<__int128>(k) * minorDelta;
    const __int128 offset = product >= 0 ? (product + steps / 2) / steps : -((-product + steps / 2) / steps);
    const __int128 minor = minorStart + offset;
    if (minor < 0 || minor >= minorSize) continue;
    const int major = static_cast<int>(majorStart + k * sign);
    const int m = static_cast<int>(minor);
    painter.fillRect(xMajor ? QRect(major, m, 1, 1) : QRect(m, major, 1, 1), pen);
  }
  Settle(mark, true);
  update();
}

void Canvas::Text(std::int64_t x, std::int64_t y, const QString& text, int points, const QColor& color,
                  const QColor& brush) {
  if (text.isEmpty()) return;
  x = Tame(x);
  y = Tame(y);
  Mark mark{Mark::Kind::kText, x, y, 0, 0, color.rgba(), brush.rgba(), points, text};
  if (IsSettled(mark)) return;
  const QFont font = FieldFont(points);
  const QFontMetrics metrics(font);
  const std::int64_t textWidth = metrics.horizontalAdvance(text);
  const std::int64_t lineHeight = metrics.height();
  const QRect field = StoredField();
  const std::int64_t fieldWidth = field.width();
  const std::int64_t fieldHeight = field.height();
  // Nothing of it within the field: nothing to draw, and coordinates stay small
  // enough for Qt from here on.
  if (x >= fieldWidth || y >= fieldHeight || x + textWidth <= 0 || y + lineHeight <= 0) return;
  const QRect box(static_cast<int>(x), static_cast<int>(y), static_cast<int>(textWidth), static_cast<int>(lineHeight));
  const QPoint origin(box.left(), box.top() + metrics.ascent());
  // Glyphs may overhang their advance by a pixel or two. Inside the box the
  // text's pixels follow from the call alone; beyond it its edges blend with
  // what lies there, so drawing it again may darken them further.
  const QRect glyphs = metrics.boundingRect(text).translated(origin);
  mark.area = box.united(glyphs);
  const bool overhangs = !box.contains(glyphs);
  QImage& buffer = Buffer();
  const QRect stored = DeviceRect(mark.area & field);
  const QImage before = overhangs ? buffer.copy(stored) : QImage();
  QPainter painter(&buffer);
  painter.setClipRect(field);
  painter.fillRect(box, brush);
  painter.setFont(font);
  painter.setPen(color);
  painter.drawText(origin, text);
  painter.end();
  // An overhanging text settles once drawing it has changed nothing.
  if (overhangs && buffer.copy(stored) == before) {
    Settle(mark, true);
    return;
  }
  Settle(mark, !overhangs);
  update(box.adjusted(-4, 0, 4, 0));
}

void Canvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect stored = StoredField();
  const qreal ratio = buffer_.devicePixelRatio();
  // One rectangle at a time: through a clip of many rectangles Qt blends span
  // by span and hands long lists of spans to its thread pool.
  for (const QRect& rect : event->region()) {
    painter.setClipRect(rect);
    const QRect kept = buffer_.isNull() ? QRect() : rect & stored;
    // Outside what is stored the field stays white.
    if (kept != rect) painter.fillRect(rect, Qt::white);
    if (kept.isEmpty()) continue;
    painter.drawImage(kept, buffer_,
                      QRectF(kept.x() * ratio, kept.y() * ratio, kept.width() * ratio, kept.height() * ratio));
  }
}

void Canvas::mousePressEvent(QMouseEvent* event) {
  const Qt::MouseButton button = event->button();
  if (button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton) {
    event->accept();
    emit MousePressed(button);
    return;
  }
  QWidget::mousePressEvent(event);
}

}  // namespace zelt::tk

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/canvas.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/toolkit/fonts.h"

namespace zelt::tk {
namespace {

// The part of the field that keeps what is drawn. A field from an edited
// settings file may be any size; beyond this no screen shows it anyway.
constexpr int kMaxStoredSide = 4096;

// Keeps differences of two coordinates inside int64.
constexpr std::int64_t kCoordLimit = std::int64_t{1} << 60;

// Settled calls remembered; a tick of the game leaves at most six.
constexpr std::size_t kMaxSettled = 16;

// Calls kept before they are painted into one picture. The game's calls
// paint over each other and keep a dozen or so.
constexpr std::size_t kMaxCalls = 512;

std::int64_t Tame(std::int64_t v) { return std::clamp(v, -kCoordLimit, kCoordLimit); }

// k * delta / steps rounded to nearest, halves away from 0, for 0 <= k < steps
// and |delta| <= steps. The product needs up to 122 bits: long multiplication
// keeps it as quotient and remainder, each within 62 bits.
std::int64_t RoundedShare(std::int64_t k, std::int64_t delta, std::int64_t steps) {
  const auto s = static_cast<std::uint64_t>(steps);
  const std::uint64_t magnitude = delta < 0 ? 0 - static_cast<std::uint64_t>(delta) : static_cast<std::uint64_t>(delta);
  std::uint64_t quotient = 0;
  std::uint64_t remainder = 0;  // below s
  for (int bit = 63; bit >= 0; --bit) {
    quotient *= 2;
    remainder *= 2;
    if (remainder >= s) {
      remainder -= s;
      ++quotient;
    }
    if ((magnitude >> bit) & 1) {
      remainder += static_cast<std::uint64_t>(k);
      if (remainder >= s) {
        remainder -= s;
        ++quotient;
      }
    }
  }
  if (2 * remainder >= s) ++quotient;
  return delta < 0 ? -static_cast<std::int64_t>(quotient) : static_cast<std::int64_t>(quotient);
}

// The pixels of [x1, x2) x [y1, y2) that lie in `field` (empty when none).
QRect ClipToField(const QRect& field, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  x1 = std::max<std::int64_t>(x1, field.left());
  y1 = std::max<std::int64_t>(y1, field.top());
  x2 = std::min<std::int64_t>(x2, std::int64_t{field.right()} + 1);
  y2 = std::min<std::int64_t>(y2, std::int64_t{field.bottom()} + 1);
  if (x1 >= x2 || y1 >= y2) return {};
  return QRect(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2 - x1), static_cast<int>(y2 - y1));
}

// A slanted line, one pixel per step along the major axis, step k at
// major + k*sign; only the steps whose major coordinate lies in the field are
// walked. Gives each pixel to `plot`.
template <typename Plot>
void WalkLine(const QRect& field, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, Plot plot) {
  const std::int64_t dx = x2 - x1;
  const std::int64_t dy = y2 - y1;
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const std::int64_t steps = xMajor ? std::abs(dx) : std::abs(dy);
  const std::int64_t majorStart = xMajor ? x1 : y1;
  const std::int64_t minorStart = xMajor ? y1 : x1;
  const std::int64_t minorDelta = xMajor ? dy : dx;
  const std::int64_t sign = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const std::int64_t majorSize = xMajor ? field.width() : field.height();
  const std::int64_t minorSize = xMajor ? field.height() : field.width();
  if (steps == 0 || majorSize == 0 || minorSize == 0) return;
  std::int64_t kFirst = 0;
  std::int64_t kLast = steps - 1;
  if (sign > 0) {
    kFirst = std::max(kFirst, -majorStart);
    kLast = std::min(kLast, majorSize - 1 - majorStart);
  } else {
    kFirst = std::max(kFirst, majorStart - (majorSize - 1));
    kLast = std::min(kLast, majorStart);
  }
  for (std::int64_t k = kFirst; k <= kLast; ++k) {
    const std::int64_t minor = minorStart + RoundedShare(k, minorDelta, steps);
    if (minor < 0 || minor >= minorSize) continue;
    const int major = static_cast<int>(majorStart + k * sign);
    const int m = static_cast<int>(minor);
    plot(xMajor ? QPoint(major, m) : QPoint(m, major));
  }
}

// Where a text stands: its opaque box and the origin of its baseline.
struct TextPlace {
  QRect box;
  QPoint origin;
};

TextPlace PlaceText(const QFontMetrics& metrics, const QString& text, std::int64_t x, std::int64_t y) {
  // Only called once the box is known to reach into the field, so the
  // coordinates are small.
  const QRect box(static_cast<int>(x), static_cast<int>(y), metrics.horizontalAdvance(text), metrics.height());
  return {box, QPoint(box.left(), box.top() + metrics.ascent())};
}

}  // namespace

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetFieldSize(0, 0);
}

void Canvas::SetFieldSize(int width, int height) {
  const QSize size(std::max(width, 0), std::max(height, 0));
  if (size != this->size()) {
    resize(size);
    // Nothing shown before stands where it stood.
    calls_.clear();
    shown_.clear();
    update();
  }
  Wipe();
}

void Canvas::Wipe() {
  calls_.clear();
  settled_.clear();
  ++changes_;
  Touch(rect());
}

void Canvas::Touch(const QRect& rect) {
  touched_ += rect;
  if (publishing_) return;
  publishing_ = true;
  QMetaObject::invokeMethod(this, &Canvas::Publish, Qt::QueuedConnection);
}

bool Canvas::SolidColours(const std::vector<Call>& calls, const QRegion& where, Colours& colours) const {
  colours.clear();
  QRegion open = where & StoredField();
  // From the top down: the first call over a pixel decides its colour.
  for (auto call = calls.rbegin(); call != calls.rend() && !open.isEmpty(); ++call) {
    const QRegion part = open & call->area;
    if (part.isEmpty()) continue;
    switch (call->kind) {
      case Call::Kind::kRect: colours.emplace_back(call->pen, part); break;
      case Call::Kind::kFill: {
        const QRegion inside =
            part & ClipToField(StoredField(), call->x1 + 1, call->y1 + 1, call->x2 - 1, call->y2 - 1);
        colours.emplace_back(call->brush, inside);
        colours.emplace_back(call->pen, part - inside);
        break;
      }
      default: return false;  // more than flat colours
    }
    open -= part;
  }
  colours.emplace_back(QColor(Qt::white).rgba(), open);
  return true;
}

void Canvas::Publish() {
  publishing_ = false;
  // Repaint only the pixels that differ from what was last shown: flat colours
  // are compared by where they stand, anything else is repainted. So a tick
  // that grows a bar repaints the new strip, not the whole bar, and the window
  // system gets no region that overlaps the one it got a tick before.
  QRegion changed = touched_;
  Colours before, after;
  if (SolidColours(shown_, touched_, before) && SolidColours(calls_, touched_, after)) {
    for (const auto& [colour, region] : after) {
      for (const auto& [shownColour, shownRegion] : before) {
        if (shownColour == colour) changed -= region & shownRegion;
      }
    }
  }
  touched_ = QRegion();
  shown_ = calls_;
  if (!changed.isEmpty()) update(changed);
}

QRect Canvas::StoredField() const {
  return QRect(0, 0, std::min(width(), kMaxStoredSide), std::min(height(), kMaxStoredSide));
}

void Canvas::Paint(QPainter& painter, const Call& call) const {
  switch (call.kind) {
    case Call::Kind::kRect: painter.fillRect(call.area, QColor::fromRgba(call.pen)); break;
    case Call::Kind::kFill: {
      // Outline first, then the inside over it: the edge the field clips away
      // shows no outline.
      const QRect field = StoredField();
      painter.fillRect(ClipToField(field, call.x1, call.y1, call.x2, call.y2), QColor::fromRgba(call.pen));
      const QRect inside = ClipToField(field, call.x1 + 1, call.y1 + 1, call.x2 - 1, call.y2 - 1);
      if (!inside.isEmpty()) painter.fillRect(inside, QColor::fromRgba(call.brush));
      break;
    }
    case Call::Kind::kLine: {
      const QColor pen = QColor::fromRgba(call.pen);
      WalkLine(StoredField(), call.x1, call.y1, call.x2, call.y2,
               [&](const QPoint& pixel) { painter.fillRect(QRect(pixel, QSize(1, 1)), pen); });
      break;
    }
    case Call::Kind::kText: {
      const QFont font = FieldFont(call.points);
      const QFontMetrics metrics(font);
      const TextPlace place = PlaceText(metrics, call.text, call.x1, call.y1);
      painter.fillRect(place.box, QColor::fromRgba(call.brush));
      painter.setFont(font);
      painter.setPen(QColor::fromRgba(call.pen));
      painter.drawText(place.origin, call.text);
      break;
    }
    case Call::Kind::kPicture: painter.drawImage(QRectF(StoredField()), call.picture); break;
  }
}

QImage Canvas::Render(const QRect& rect, qreal ratio) const {
  QImage image(static_cast<int>(std::ceil(rect.width() * ratio)), static_cast<int>(std::ceil(rect.height() * ratio)),
               QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.translate(-rect.topLeft());
  const QRect wanted = rect & StoredField();
  painter.setClipRect(wanted);
  for (const Call& call : calls_) {
    if (call.area.intersects(wanted)) Paint(painter, call);
  }
  return image;
}

QImage Canvas::Picture() const {
  const QRect field = StoredField();
  if (field.isEmpty()) return QImage();
  return Render(field);
}

bool Canvas::IsSettled(const Call& call) const {
  return std::find(settled_.begin(), settled_.end(), call) != settled_.end();
}

void Canvas::Settle(const Call& call, bool repeatable) {
  std::erase_if(settled_, [&](const Call& old) { return old.area.intersects(call.area); });
  if (!repeatable || call.area.isEmpty()) return;
  if (settled_.size() == kMaxSettled) settled_.erase(settled_.begin());
  settled_.push_back(call);
}

void Canvas::Record(Call call) {
  ++changes_;
  // Calls whose every pixel this one sets no longer show anywhere.
  std::erase_if(calls_, [&](const Call& old) { return call.cover.contains(old.area); });
  calls_.push_back(std::move(call));
  if (calls_.size() > kMaxCalls) {
    // Calls that nothing paints over pile up only in odd drawings: these
    // become one picture.
    Call picture{Call::Kind::kPicture};
    picture.area = picture.cover = StoredField();
    picture.picture = Render(picture.area, std::max<qreal>(devicePixelRatioF(), 1.0));
    calls_.assign(1, std::move(picture));
  }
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
  // filled, outline included: such rectangles are the same call.
  const auto keyX = [&](std::int64_t x) { return std::clamp<std::int64_t>(x, -1, field.width() + 1); };
  const auto keyY = [&](std::int64_t y) { return std::clamp<std::int64_t>(y, -1, field.height() + 1); };
  Call call{Call::Kind::kFill, keyX(x1), keyY(y1), keyX(x2), keyY(y2), pen.rgba(), brush.rgba()};
  if (IsSettled(call)) return;
  call.area = call.cover = ClipToField(field, x1, y1, x2, y2);
  if (call.area.isEmpty()) return;
  Settle(call, true);
  Touch(call.area);
  Record(std::move(call));
}

void Canvas::Line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, const QColor& pen) {
  x1 = Tame(x1);
  y1 = Tame(y1);
  x2 = Tame(x2);
  y2 = Tame(y2);
  const QRect field = StoredField();
  const std::int64_t dx = x2 - x1;
  const std::int64_t dy = y2 - y1;
  if (dx == 0 && dy == 0) return;
  Call call{Call::Kind::kLine, x1, y1, x2, y2, pen.rgba()};
  if (dx == 0 || dy == 0) {
    // Axis-aligned: exactly the pixels from the start up to before the end.
    const std::int64_t left = dx >= 0 ? x1 : x2 + 1;
    const std::int64_t right = dx >= 0 ? x2 : x1 + 1;  // exclusive
    const std::int64_t top = dy >= 0 ? y1 : y2 + 1;
    const std::int64_t bottom = dy >= 0 ? y2 : y1 + 1;
    const QRect covered = ClipToField(field, left, top, dx == 0 ? x1 + 1 : right, dy == 0 ? y1 + 1 : bottom);
    if (covered.isEmpty()) return;
    // The same pixels in the same colour: the same call, whatever the ends.
    call = Call{Call::Kind::kRect, covered.left(), covered.top(), covered.right(), covered.bottom(), pen.rgba()};
    call.area = call.cover = covered;
  } else {
    bool any = false;
    QRect bounds;
    WalkLine(field, x1, y1, x2, y2, [&](const QPoint& pixel) {
      bounds = any ? bounds.united(QRect(pixel, QSize(1, 1))) : QRect(pixel, QSize(1, 1));
      any = true;
    });
    if (!any) return;
    call.area = bounds;  // its pixels are few and cover nothing whole
  }
  if (IsSettled(call)) return;
  Settle(call, true);
  Touch(call.area);
  Record(std::move(call));
}

void Canvas::Text(std::int64_t x, std::int64_t y, const QString& text, int points, const QColor& color,
                  const QColor& brush) {
  if (text.isEmpty()) return;
  x = Tame(x);
  y = Tame(y);
  Call call{Call::Kind::kText, x, y, 0, 0, color.rgba(), brush.rgba(), points, text};
  if (IsSettled(call)) return;
  const QFontMetrics metrics(FieldFont(points));
  const QRect field = StoredField();
  // Nothing of it within the field: nothing to draw, and coordinates stay small
  // enough for Qt from here on.
  if (x >= field.width() || y >= field.height() || x + metrics.horizontalAdvance(text) <= 0 ||
      y + metrics.height() <= 0) {
    return;
  }
  const TextPlace place = PlaceText(metrics, text, x, y);
  // Glyphs may overhang their advance by a pixel or two. Inside the box the
  // text's pixels follow from the call alone; beyond it its edges blend with
  // what lies there, so drawing it again may darken them further.
  const QRect glyphs = metrics.boundingRect(text).translated(place.origin);
  call.area = place.box.united(glyphs) & field;
  call.cover = place.box & field;
  const bool overhangs = !place.box.contains(glyphs);
  if (overhangs) {
    // Settled once drawing it has changed nothing.
    const QImage before = Render(call.area);
    QImage after = before.copy();
    QPainter painter(&after);
    painter.translate(-call.area.topLeft());
    painter.setClipRect(call.area);
    Paint(painter, call);
    painter.end();
    if (after == before) {
      Settle(call, true);
      return;
    }
  }
  Settle(call, !overhangs);
  Touch(call.area.united(place.box.adjusted(-4, 0, 4, 0)));
  Record(std::move(call));
}

void Canvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect field = StoredField();
  // One rectangle at a time: through a clip of many rectangles Qt blends span
  // by span and hands long lists of spans to its thread pool.
  for (const QRect& rect : event->region()) {
    painter.setClipRect(rect);
    // Outside what is stored the field stays white.
    painter.fillRect(rect, Qt::white);
    const QRect wanted = rect & field;
    if (wanted.isEmpty()) continue;
    painter.setClipRect(wanted);
    for (const Call& call : calls_) {
      if (call.area.intersects(wanted)) Paint(painter, call);
    }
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

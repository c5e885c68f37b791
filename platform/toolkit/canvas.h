// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The playing field: a drawing surface that keeps what is drawn on it until it
// is wiped. Coordinates are field pixels as 64-bit values, so callers may pass
// any sum of 32-bit settings; everything is clipped to the field before it
// reaches Qt.
//
// The field keeps no picture of its own beside the window's: it keeps the
// drawing calls that make up what it shows, less those that later calls have
// painted over, and paints them again wherever it is repainted. A drawing
// call that would put exactly the pixels that an earlier identical call left,
// untouched since, is skipped: no drawing, no repaint. The game draws the same
// texts and lines tick after tick.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <utility>
#include <vector>

class QPainter;

namespace zelt::tk {

class Canvas : public QWidget {
  Q_OBJECT
 public:
  explicit Canvas(QWidget* parent = nullptr);

  // Resizes the field; what was drawn is wiped.
  void SetFieldSize(int width, int height);
  int FieldWidth() const { return width(); }
  int FieldHeight() const { return height(); }

  // Columns x1 .. x2-1, rows y1 .. y2-1: outline in `pen`, inside in `brush`.
  void FillRect(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, const QColor& pen,
                const QColor& brush);
  // 1 pixel wide; covers its start point and stops just before its end point.
  void Line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, const QColor& pen);
  // Top-left corner at (x, y), on an opaque box in `brush` of the text's line
  // height and width.
  void Text(std::int64_t x, std::int64_t y, const QString& text, int points, const QColor& color, const QColor& brush);

  // The repaint: the field becomes white at once.
  void Wipe();

  // What the field shows, one pixel per field pixel.
  QImage Picture() const;
  // Grows whenever what the field shows may have changed: a drawing that was
  // not skipped, or a wipe.
  std::uint64_t Changes() const { return changes_; }

 signals:
  void MousePressed(Qt::MouseButton button);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // One drawing call: what decides its pixels (compared: equal calls put
  // equal pixels), and what it does to the field.
  struct Call {
    enum class Kind { kRect, kFill, kLine, kText, kPicture };
    Kind kind;
    std::int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QRgb pen = 0, brush = 0;
    int points = 0;
    QString text{};
    // The field pixels it may change, and those it sets whatever lay there.
    QRect area{}, cover{};
    QImage picture{};  // kPicture: the calls it stands for, painted
    bool operator==(const Call& other) const {
      return kind == other.kind && x1 == other.x1 && y1 == other.y1 && x2 == other.x2 && y2 == other.y2 &&
             pen == other.pen && brush == other.brush && points == other.points && text == other.text;
    }
  };

  // The part of the field that keeps what is drawn, in field pixels.
  QRect StoredField() const;
  // Paints `call` as it was drawn; the painter is clipped to what is wanted.
  void Paint(QPainter& painter, const Call& call) const;
  // What the calls kept so far show within `rect` of the field, one pixel per
  // field pixel (`ratio` pixels with a higher one).
  QImage Render(const QRect& rect, qreal ratio = 1.0) const;
  // Keeps `call`, drops the calls it paints over, repaints its pixels.
  void Record(Call call);
  // Where each flat colour stands within `where` as `calls` paint it; false
  // when something there is more than a flat colour (a text, a slanted line).
  using Colours = std::vector<std::pair<QRgb, QRegion>>;
  bool SolidColours(const std::vector<Call>& calls, const QRegion& where, Colours& colours) const;
  // Notes pixels a call or a wipe may have changed; they are looked at once
  // the code that drew has returned to the event loop.
  void Touch(const QRect& rect);
  void Publish();
  // True when an equal call is settled: drawing it again changes no pixel.
  bool IsSettled(const Call& call) const;
  // After drawing: calls whose pixels `call` touched are no longer settled;
  // `call` is, when drawing it over itself gives the same pixels.
  void Settle(const Call& call, bool repeatable);

  std::vector<Call> calls_;  // in drawing order
  std::vector<Call> shown_;  // the calls as they stood when last repainted
  QRegion touched_;          // since then
  bool publishing_ = false;
  std::vector<Call> settled_;
  std::uint64_t changes_ = 0;
};

}  // namespace zelt::tk

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The playing field: a drawing surface that keeps what is drawn on it until it
// is repainted; a repaint wipes it to white. Coordinates are field pixels as
// 64-bit values, so callers may pass any sum of 32-bit settings; everything is
// clipped to the field before it reaches Qt.
//
// A drawing call that would put exactly the pixels that an earlier identical
// call left, untouched since, is skipped: no drawing, no repaint; a call that
// changed no pixel asks for no repaint either. The game draws the same texts
// and lines tick after tick.
#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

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

 signals:
  void MousePressed(Qt::MouseButton button);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // One drawing call, by what decides its pixels, and the field pixels it may
  // change (`area`, not compared). Equal marks put equal pixels.
  struct Mark {
    enum class Kind { kFill, kLine, kText };
    Kind kind;
    std::int64_t x1, y1, x2, y2;
    QRgb pen, brush;
    int points = 0;
    QString text{};
    QRect area{};
    bool operator==(const Mark& other) const {
      return kind == other.kind && x1 == other.x1 && y1 == other.y1 && x2 == other.x2 && y2 == other.y2 &&
             pen == other.pen && brush == other.brush && points == other.points && text == other.text;
    }
  };
  // The part of the field that keeps a picture, in field pixels.
  QRect StoredField() const;
  // The stored picture, made white when there is none yet.
  QImage& Buffer();
  // Fills the field pixels [x1, x2) x [y1, y2) that lie in the stored field;
  // gives the rectangle it filled (empty when none).
  QRect FillClipped(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, const QColor& color);
  // Field pixels as pixels of the stored picture.
  QRect DeviceRect(const QRect& field) const;
  // True when an equal mark is settled: drawing it again changes no pixel.
  bool IsSettled(const Mark& mark) const;
  // After drawing: marks whose pixels `mark` touched are no longer settled;
  // `mark` is, when drawing it over itself gives the same pixels.
  void Settle(const Mark& mark, bool repeatable);

  QImage buffer_;  // device pixels; none while the field is all white
  std::vector<Mark> settled_;
};

}  // namespace zelt::tk

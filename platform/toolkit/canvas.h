// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The playing field: a drawing surface that keeps what is drawn on it until it
// is repainted; a repaint wipes it to white. Coordinates are field pixels as
// 64-bit values, so callers may pass any sum of 32-bit settings; everything is
// clipped to the field before it reaches Qt.
#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>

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
  QImage buffer_;  // device pixels
};

}  // namespace zelt::tk

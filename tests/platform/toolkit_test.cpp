// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit layer, offscreen: the keeping canvas, the code page bridge, the
// error box for exceptions from handlers, modal showing.
#include <QDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>

#include "platform/os/cp1251.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/canvas.h"
#include "platform/toolkit/fonts.h"
#include "platform/toolkit/message_box.h"
#include "platform/toolkit/modal.h"
#include "platform/toolkit/text_bridge.h"

using zelt::tk::Canvas;

namespace {

// The int64 extremes, fed as coordinates to show that the canvas clips them to the field. The
// expected pictures treat them like any other out-of-field value.
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
// Side in pixels of the square field used by most canvas tests. Rows that name kSide put an edge
// exactly on the field border: x2 = 20 reaches column 19, the last one.
constexpr int kSide = 20;

// Pure colours, so pixelColor comparisons are exact. White is what every test expects for a pixel
// nothing has drawn.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kLime(0, 255, 0);

// Field pixels that differ from `expected(x, y)`, as "x,y" texts (for the failure message).
template <typename Expected>
QStringList Mismatches(const QImage& picture, Expected expected) {
  // Walks the picture row by row, so the list reads in scan order. An empty list means every pixel
  // matched.
  QStringList wrong;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.pixelColor(x, y) != expected(x, y)) wrong << QStringLiteral("%1,%2").arg(x).arg(y);
    }
  }
  return wrong;
}

using Drawing = std::function<void(Canvas&)>;

// Counts the paint events a widget gets, and what they paint.
struct PaintCounter : QObject {
  // Installs itself on the widget. Tests build it on the stack after the canvas, so it is
  // destroyed first.
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  // Returning false lets every event, paints included, reach the widget. Tests reset count but
  // never region, so region unites every paint region since construction.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++count;
      region += static_cast<QPaintEvent*>(event)->region();
    }
    return false;
  }
  int count = 0;
  QRegion region;
};

}  // namespace

// Registers the std::function type so QTest data columns can carry drawing lambdas.
Q_DECLARE_METATYPE(Drawing)

class CanvasTest : public QObject {
  Q_OBJECT

 private slots:
  // Ranges are half-open, and the first colour is the outline, the second the fill. "one pixel"
  // (4,4)-(5,5) covers only (4,4), which is on the ring, so red. In "two wide" both columns 4 and
  // 5 are ring columns, so no blue appears.
  void fillRectCoversHalfOpenRangeWithOutline_data() {
    QTest::addColumn<qint64>("x1");
    QTest::addColumn<qint64>("y1");
    QTest::addColumn<qint64>("x2");
    QTest::addColumn<qint64>("y2");
    QTest::newRow("inside the field") << qint64{2} << qint64{3} << qint64{7} << qint64{9};
    QTest::newRow("one pixel") << qint64{4} << qint64{4} << qint64{5} << qint64{5};
    QTest::newRow("two wide: outline only") << qint64{4} << qint64{4} << qint64{6} << qint64{10};
    QTest::newRow("over the top-left corner") << qint64{-5} << qint64{-5} << qint64{4} << qint64{4};
    QTest::newRow("over the bottom-right corner") << qint64{16} << qint64{15} << qint64{100} << qint64{100};
    QTest::newRow("whole int64 range") << kMin << kMin << kMax << kMax;
    // x1 is past the field's right edge, so the whole field must stay white even though x1 does
    // not fit in 32 bits.
    QTest::newRow("sums of int32 beyond the field")
        << qint64{2147483647} + 12 << qint64{0} << qint64{4294967294} << qint64{5};
    // y1 is far above the field, so the top outline row is never visible. Row 0 is y2 - 1, the
    // bottom ring row, so every pixel of row 0 is red and the rest white.
    QTest::newRow("bar of a field edge") << qint64{0} << qint64{-2147483648LL} << qint64{kSide} << qint64{1};
    // x2 <= x1 means an empty range: the field stays white, with no outline.
    QTest::newRow("x2 before x1: nothing") << qint64{7} << qint64{3} << qint64{2} << qint64{9};
    QTest::newRow("x2 equal to x1: nothing") << qint64{7} << qint64{3} << qint64{7} << qint64{9};
    // The range ends at x2 = 0, so every covered column is negative and nothing shows.
    QTest::newRow("entirely left of the field") << kMin << qint64{0} << qint64{0} << qint64{kSide};
  }
  void fillRectCoversHalfOpenRangeWithOutline() {
    QFETCH(qint64, x1);
    QFETCH(qint64, y1);
    QFETCH(qint64, x2);
    QFETCH(qint64, y2);
    Canvas canvas;
    canvas.SetFieldSize(kSide, kSide);
    canvas.FillRect(x1, y1, x2, y2, kRed, kBlue);
    const QImage picture = canvas.Picture();
    QCOMPARE(picture.size(), QSize(kSide, kSide));
    // Outside the half-open range a pixel is white. On its first or last column or row it is red,
    // otherwise blue. With kMin or kMax as bounds, x can never equal them, so only ring rows and
    // columns inside the field are red.
    const QStringList wrong = Mismatches(picture, [&](int x, int y) {
      if (x < x1 || x >= x2 || y < y1 || y >= y2) return QColor(Qt::white);
      return (x == x1 || x == x2 - 1 || y == y1 || y == y2 - 1) ? kRed : kBlue;
    });
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u' ')));
  }

  // A line covers its start pixel and stops one short of its end, in either direction. "leftwards"
  // 10→2 covers columns 10 down to 3, hence QRect(3, 5, 8, 1). "upwards" 9→1 covers rows 9 down to
  // 2.
  void axisLineCoversStartNotEnd_data() {
    QTest::addColumn<qint64>("x1");
    QTest::addColumn<qint64>("y1");
    QTest::addColumn<qint64>("x2");
    QTest::addColumn<qint64>("y2");
    QTest::addColumn<QRect>("covered");
    QTest::newRow("rightwards") << qint64{2} << qint64{5} << qint64{10} << qint64{5} << QRect(2, 5, 8, 1);
    QTest::newRow("leftwards") << qint64{10} << qint64{5} << qint64{2} << qint64{5} << QRect(3, 5, 8, 1);
    QTest::newRow("downwards") << qint64{4} << qint64{0} << qint64{4} << qint64{kSide} << QRect(4, 0, 1, kSide);
    QTest::newRow("upwards") << qint64{4} << qint64{9} << qint64{4} << qint64{1} << QRect(4, 2, 1, 8);
    QTest::newRow("one step") << qint64{6} << qint64{6} << qint64{7} << qint64{6} << QRect(6, 6, 1, 1);
    QTest::newRow("start equals end: nothing") << qint64{6} << qint64{6} << qint64{6} << qint64{6} << QRect();
    QTest::newRow("road edge from a negative top")
        << qint64{3} << qint64{-2147483648LL} << qint64{3} << qint64{kSide} << QRect(3, 0, 1, kSide);
    // Crossing the whole int64 range along row 8 must cover every column from 0 to 19.
    QTest::newRow("through the whole int64 range") << kMin << qint64{8} << kMax << qint64{8} << QRect(0, 8, kSide, 1);
    QTest::newRow("row below the field") << qint64{0} << qint64{kSide} << qint64{kSide} << qint64{kSide} << QRect();
    QTest::newRow("column left of the field") << qint64{-1} << qint64{0} << qint64{-1} << kMax << QRect();
    // Running left from kMax, the line stops before column 15, so only columns 16 to 19 show.
    QTest::newRow("far right, ending in the field")
        << kMax << qint64{3} << qint64{15} << qint64{3} << QRect(16, 3, 4, 1);
  }
  void axisLineCoversStartNotEnd() {
    QFETCH(qint64, x1);
    QFETCH(qint64, y1);
    QFETCH(qint64, x2);
    QFETCH(qint64, y2);
    QFETCH(QRect, covered);
    Canvas canvas;
    canvas.SetFieldSize(kSide, kSide);
    canvas.Line(x1, y1, x2, y2, kRed);
    const QStringList wrong =
        Mismatches(canvas.Picture(), [&](int x, int y) { return covered.contains(x, y) ? kRed : QColor(Qt::white); });
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u' ')));
  }

  // A slanted line puts one pixel per step along its longer axis, and the end is excluded. In
  // "shallow" (0,0)→(4,2), y at x = 1 is 0.5 and at x = 3 is 1.5, shown as 1 and 2. In "steep", x
  // at y = 1 is 2.5, shown as 2. Halves go toward the end point.
  void slantedLineStepsAlongItsMajorAxis_data() {
    QTest::addColumn<qint64>("x1");
    QTest::addColumn<qint64>("y1");
    QTest::addColumn<qint64>("x2");
    QTest::addColumn<qint64>("y2");
    QTest::addColumn<QList<QPoint>>("covered");
    QTest::newRow("diagonal") << qint64{0} << qint64{0} << qint64{5} << qint64{5}
                              << QList<QPoint>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    QTest::newRow("diagonal backwards") << qint64{5} << qint64{5} << qint64{0} << qint64{0}
                                        << QList<QPoint>{{5, 5}, {4, 4}, {3, 3}, {2, 2}, {1, 1}};
    QTest::newRow("shallow") << qint64{0} << qint64{0} << qint64{4} << qint64{2}
                             << QList<QPoint>{{0, 0}, {1, 1}, {2, 1}, {3, 2}};
    QTest::newRow("steep") << qint64{3} << qint64{0} << qint64{1} << qint64{4}
                           << QList<QPoint>{{3, 0}, {2, 1}, {2, 2}, {1, 3}};
    QList<QPoint> diagonal;
    for (int k = 0; k < kSide; ++k) diagonal << QPoint(k, k);
    // 2^62 keeps -far and far inside int64. The diagonal passes the field exactly through (k, k).
    const qint64 far = qint64{1} << 62;
    QTest::newRow("diagonal from far outside") << -far << -far << far << far << diagonal;
    // y stays between -5 and -3 throughout, so the field stays white.
    QTest::newRow("int64 extremes above the field") << kMin << qint64{-5} << kMax << qint64{-3} << QList<QPoint>{};
    // The field's columns lie at the middle of a span wider than int64, where y is halfway between
    // 0 and 2. Every column shows in row 1.
    QTest::newRow("int64 extremes across the middle") << kMin << qint64{0} << kMax << qint64{2} << [] {
      QList<QPoint> row;
      for (int x = 0; x < kSide; ++x) row << QPoint(x, 1);
      return row;
    }();
  }
  void slantedLineStepsAlongItsMajorAxis() {
    QFETCH(qint64, x1);
    QFETCH(qint64, y1);
    QFETCH(qint64, x2);
    QFETCH(qint64, y2);
    QFETCH(QList<QPoint>, covered);
    Canvas canvas;
    canvas.SetFieldSize(kSide, kSide);
    canvas.Line(x1, y1, x2, y2, kBlue);
    const QStringList wrong = Mismatches(
        canvas.Picture(), [&](int x, int y) { return covered.contains(QPoint(x, y)) ? kBlue : QColor(Qt::white); });
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u' ')));
  }

  void textStandsOnOpaqueBoxAtItsTopLeft() {
    Canvas canvas;
    canvas.SetFieldSize(300, 100);
    // Text takes the box's top-left corner. The box is the advance width by the font height, and
    // it is filled with the brush colour given last.
    const QString text = QStringLiteral("Увы! Игрок");
    const QFontMetrics metrics(zelt::tk::FieldFont(18));
    const QRect box(5, 35, metrics.horizontalAdvance(text), metrics.height());
    canvas.Text(box.x(), box.y(), text, 18, Qt::black, kRed);
    const QImage picture = canvas.Picture();
    // The box is all brush or ink; the brush nowhere else. Glyphs may overhang
    // the advance width a little, as on the original platform.
    int inkPixels = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        const QColor color = picture.pixelColor(x, y);
        const QString where = QStringLiteral("%1,%2").arg(x).arg(y);
        // Inside the box every pixel is brush or ink, never white. Anti-aliased ink counts as ink.
        if (box.contains(x, y)) {
          QVERIFY2(color != Qt::white, qPrintable(where));
          if (color != kRed) ++inkPixels;
        } else {
          // The brush may not spill outside the box; only ink may overhang.
          QVERIFY2(color != kRed, qPrintable(where));
        }
      }
    }
    // Some ink must show, so the text was drawn and not just its box.
    QVERIFY(inkPixels > 0);
    // The pixel just past each side of the box stays white, so the box is no larger than advance
    // by height.
    QCOMPARE(picture.pixelColor(box.right() + 1, box.top()), QColor(Qt::white));
    QCOMPARE(picture.pixelColor(box.left(), box.bottom() + 1), QColor(Qt::white));
    QCOMPARE(picture.pixelColor(box.left() - 1, box.top()), QColor(Qt::white));
    QCOMPARE(picture.pixelColor(box.left(), box.top() - 1), QColor(Qt::white));
  }

  // For partly visible rows, boxPixel lies inside the visible part of the box and must show the
  // lime brush. At y = 90, a 40-point text is taller than the 10 rows left, so it hangs over the
  // bottom.
  void textFarOutsideIsClippedAway_data() {
    QTest::addColumn<qint64>("x");
    QTest::addColumn<qint64>("y");
    QTest::addColumn<bool>("partlyVisible");
    QTest::addColumn<QPoint>("boxPixel");
    QTest::newRow("largest int64") << kMax << kMax << false << QPoint();
    QTest::newRow("smallest int64") << kMin << kMin << false << QPoint();
    // 300 is the field width, so a box starting there lies entirely past the edge.
    QTest::newRow("just right of the field") << qint64{300} << qint64{0} << false << QPoint();
    QTest::newRow("just below the field") << qint64{0} << qint64{100} << false << QPoint();
    QTest::newRow("hanging over the left edge") << qint64{-20} << qint64{0} << true << QPoint(0, 0);
    QTest::newRow("hanging over the bottom edge") << qint64{0} << qint64{90} << true << QPoint(0, 90);
  }
  void textFarOutsideIsClippedAway() {
    QFETCH(qint64, x);
    QFETCH(qint64, y);
    QFETCH(bool, partlyVisible);
    QFETCH(QPoint, boxPixel);
    Canvas canvas;
    canvas.SetFieldSize(300, 100);
    canvas.Text(x, y, QStringLiteral("Зельтавир"), 40, kRed, kLime);
    const QImage picture = canvas.Picture();
    const QStringList wrong = Mismatches(picture, [](int, int) { return QColor(Qt::white); });
    // Any non-white pixel counts as drawn, so partlyVisible must match exactly.
    QCOMPARE(!wrong.isEmpty(), partlyVisible);
    if (partlyVisible) QCOMPARE(picture.pixelColor(boxPixel), kLime);
  }

  // Wipe clears the drawing. SetFieldSize to a new size both resizes the picture and leaves it all
  // white.
  void wipeAndResizeMakeTheFieldWhite() {
    Canvas canvas;
    canvas.SetFieldSize(kSide, kSide);
    canvas.FillRect(0, 0, kSide, kSide, kRed, kRed);
    canvas.Wipe();
    QVERIFY(Mismatches(canvas.Picture(), [](int, int) { return QColor(Qt::white); }).isEmpty());

    canvas.FillRect(0, 0, kSide, kSide, kRed, kRed);
    canvas.SetFieldSize(30, 12);
    QCOMPARE(QSize(canvas.FieldWidth(), canvas.FieldHeight()), QSize(30, 12));
    QCOMPARE(canvas.Picture().size(), QSize(30, 12));
    QVERIFY(Mismatches(canvas.Picture(), [](int, int) { return QColor(Qt::white); }).isEmpty());
  }

  // repaint() paints at once, and update() queues a paint that processEvents delivers. Neither may
  // alter the kept picture.
  void drawingSurvivesRepaints() {
    Canvas canvas;
    canvas.SetFieldSize(40, 30);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    canvas.FillRect(0, 2, 25, 14, kBlue, kBlue);
    canvas.Line(10, 0, 10, 30, kRed);
    const QImage drawn = canvas.Picture();
    canvas.repaint();
    canvas.update();
    QCoreApplication::processEvents();
    QCOMPARE(canvas.Picture(), drawn);
    // What the widget paints is what was drawn.
    const QImage painted = canvas.grab().toImage().convertToFormat(drawn.format());
    QCOMPARE(painted.size(), drawn.size());
    QCOMPARE(painted, drawn);
  }

  // A call that repeats one whose pixels nothing has drawn over since leaves
  // the field as it was and asks for no repaint.
  void repeatedCallsChangeNoPixelAndRepaintNothing_data() {
    // Each row's drawing runs once, then `again` runs twice. The second and third runs must change
    // nothing and cause no paint.
    QTest::addColumn<Drawing>("first");
    QTest::addColumn<Drawing>("again");
    // Blue outline, red fill, as FillRect takes the outline colour first.
    const Drawing rectangle = [](Canvas& c) { c.FillRect(20, 30, 150, 42, kBlue, kRed); };
    const Drawing lines = [](Canvas& c) {
      c.Line(350, 30, 350, 130, kRed);
      c.Line(170, 80, 340, 80, kBlue);
    };
    // Texts whose glyphs stay within their box (see the test below for the others).
    const Drawing texts = [](Canvas& c) {
      c.Text(5, 0, QStringLiteral("Вы остановили полосы вовремя!!!"), 20, kBlue, kLime);
      c.Text(0, 140, QStringLiteral("Зельтавир"), 40, kRed, kLime);
    };
    QTest::newRow("filled rectangle") << rectangle << rectangle;
    QTest::newRow("two lines apart") << lines << lines;
    QTest::newRow("two texts apart, in turn") << texts << texts;
    const Drawing all = [=](Canvas& c) {
      rectangle(c);
      lines(c);
      texts(c);
    };
    QTest::newRow("all of them, in turn") << all << all;
    // Past the field's edge a longer bar puts the same pixels.
    QTest::newRow("bar running off the field")
        << Drawing([](Canvas& c) { c.FillRect(-3, 100, 401, 112, kBlue, kBlue); })
        << Drawing([](Canvas& c) { c.FillRect(-9, 100, 440, 112, kBlue, kBlue); });
  }
  void repeatedCallsChangeNoPixelAndRepaintNothing() {
    QFETCH(Drawing, first);
    QFETCH(Drawing, again);
    Canvas canvas;
    canvas.SetFieldSize(400, 220);
    canvas.show();
    // The counter is installed only after exposure, so the first show's paints are not counted.
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    PaintCounter paints(&canvas);
    first(canvas);
    // QTRY_VERIFY spins the event loop until the queued repaint of the first drawing arrives.
    QTRY_VERIFY(paints.count > 0);
    const QImage drawn = canvas.Picture();
    paints.count = 0;
    again(canvas);
    again(canvas);
    // Waiting lets any queued paint arrive before the count is checked.
    QTest::qWait(50);
    QCOMPARE(paints.count, 0);
    QCOMPARE(canvas.Picture(), drawn);
  }

  // A text whose glyphs reach beyond its box blends its edges with what lies
  // there, again at each drawing: it is drawn, and repainted, for as long as
  // that changes pixels, and left alone once it changes none. Each step
  // shows what drawing it every time would show.
  void overhangingTextIsDrawnUntilItChangesNothing() {
    // The text is drawn over and over at one place, each time first filling its box white.
    const QString text = QStringLiteral("Добро пожаловать в игру");
    const QFont font = zelt::tk::FieldFont(18);
    const QFontMetrics metrics(font);
    const QRect box(5, 5, metrics.horizontalAdvance(text), metrics.height());
    const QPoint origin(box.left(), box.top() + metrics.ascent());
    // Whether glyphs reach past the box depends on the installed font. Without an overhang, the
    // blending this checks cannot happen.
    if (box.contains(metrics.boundingRect(text).translated(origin))) QSKIP("the font keeps this text within its box");
    Canvas canvas;
    canvas.SetFieldSize(320, 40);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    PaintCounter paints(&canvas);
    // `expected` replays the same steps with a QPainter: a white box, then the text. Blended edges
    // outside the box build up over repeated draws.
    QImage expected(320, 40, QImage::Format_RGB32);
    expected.fill(Qt::white);
    QImage last = canvas.Picture();
    int unchangedFrom = -1;
    for (int draw = 0; draw < 200 && unchangedFrom < 0; ++draw) {
      {
        // The painter is scoped so it ends before `expected` is compared.
        QPainter painter(&expected);
        painter.fillRect(box, Qt::white);
        painter.setFont(font);
        painter.setPen(kBlue);
        painter.drawText(origin, text);
      }
      paints.count = 0;
      canvas.Text(box.x(), box.y(), text, 18, kBlue, Qt::white);
      const QImage now = canvas.Picture();
      // Each canvas draw must match one more replayed draw, whether the canvas drew or skipped it.
      QCOMPARE(now, expected);
      if (now == last) {
        unchangedFrom = draw;
      } else {
        // A paint is required only when the draw changed pixels.
        QTRY_VERIFY(paints.count > 0);
      }
      last = now;
    }
    // At least one draw had to change pixels before one changed none. The 200-draw cap bounds the
    // loop if blending never settles.
    QVERIFY(unchangedFrom > 0);
    paints.count = 0;
    for (int draw = 0; draw < 3; ++draw) canvas.Text(box.x(), box.y(), text, 18, kBlue, Qt::white);
    QTest::qWait(50);
    QCOMPARE(paints.count, 0);
    QCOMPARE(canvas.Picture(), last);
  }

  // What a call changes is repainted, and no more: a bar that grows repaints
  // its new strip even where other calls lie over it.
  void repaintCoversOnlyThePixelsThatChanged_data() {
    QTest::addColumn<Drawing>("first");
    QTest::addColumn<Drawing>("then");
    QTest::addColumn<QRegion>("repainted");
    // bar(end) fills columns 0 to end - 1 in rows 10 to 21, all blue.
    const auto bar = [](int end) { return [end](Canvas& c) { c.FillRect(0, 10, end, 22, kBlue, kBlue); }; };
    const Drawing road = [](Canvas& c) { c.Line(40, 0, 40, 100, kRed); };
    // Growing from 50 to 60 changes only columns 50 to 59 of the bar's 12 rows.
    QTest::newRow("bar grows") << Drawing(bar(50)) << Drawing(bar(60)) << QRegion(50, 10, 10, 12);
    QTest::newRow("bar grows across a road line") << Drawing([=](Canvas& c) {
      bar(35)(c);
      road(c);
    }) << Drawing([=](Canvas& c) {
      bar(60)(c);
      road(c);
    }) << QRegion(35, 10, 25, 12) - QRegion(40, 10, 1, 12);
    QTest::newRow("crossing bars grow") << Drawing([=](Canvas& c) {
      bar(50)(c);
      c.FillRect(30, 0, 42, 40, kRed, kRed);
    }) << Drawing([=](Canvas& c) {
      bar(60)(c);
      c.FillRect(30, 0, 42, 45, kRed, kRed);
    }) << (QRegion(50, 10, 10, 12) + QRegion(30, 40, 12, 5));
    // Wiping an already white field changes nothing, so no paint is expected.
    QTest::newRow("a white field wiped") << Drawing([](Canvas&) {}) << Drawing([](Canvas& c) { c.Wipe(); })
                                         << QRegion();
    QTest::newRow("a drawn field wiped") << Drawing(bar(50)) << Drawing([](Canvas& c) { c.Wipe(); })
                                         << QRegion(0, 10, 50, 12);
  }
  void repaintCoversOnlyThePixelsThatChanged() {
    QFETCH(Drawing, first);
    QFETCH(Drawing, then);
    QFETCH(QRegion, repainted);
    Canvas canvas;
    canvas.SetFieldSize(100, 100);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    first(canvas);
    // Waiting lets the first drawing's paints arrive before the counter exists, so region holds
    // only what `then` caused.
    QTest::qWait(50);
    PaintCounter paints(&canvas);
    then(canvas);
    if (repainted.isEmpty()) {
      QTest::qWait(50);
    } else {
      QTRY_VERIFY(paints.count > 0);
    }
    // The repainted region must equal the changed pixels exactly, no more and no less.
    QCOMPARE(paints.region, repainted);
  }

  // Once something has drawn over a call's pixels, or the field was wiped,
  // the same call draws again.
  void aCallDrawsAgainOverWhatCoveredIt_data() {
    // Neither canvas is shown; only the kept pictures are compared.
    QTest::addColumn<Drawing>("drawn");
    QTest::addColumn<Drawing>("expected");
    const Drawing text = [](Canvas& c) { c.Text(10, 10, QStringLiteral("УРА! Сокол,"), 20, kBlue, kLime); };
    const Drawing cover = [](Canvas& c) { c.FillRect(0, 0, 300, 130, kRed, kRed); };
    const Drawing corner = [](Canvas& c) { c.FillRect(0, 0, 20, 20, kBlue, kBlue); };
    const Drawing bar = [](Canvas& c) { c.FillRect(0, 50, 200, 62, kBlue, kBlue); };
    const Drawing road = [](Canvas& c) { c.Line(100, 0, 100, 130, kRed); };
    // `call`, `over`, `call` again must look like `over` then `call`.
    const auto addCovered = [](const char* name, const Drawing& call, const Drawing& over) {
      // The repeat of `call` must draw again over `over`. If skipped as a repeat, the result would
      // differ from `over` then `call`.
      QTest::newRow(name) << Drawing([=](Canvas& c) {
        call(c);
        over(c);
        call(c);
      }) << Drawing([=](Canvas& c) {
        over(c);
        call(c);
      });
    };
    addCovered("text, field covered, text", text, cover);
    addCovered("text, its corner covered, text", text, corner);
    addCovered("bar, a line across it, bar", bar, road);
    // After Wipe, the same line call must draw again on the white field.
    QTest::newRow("line, wiped, line") << Drawing([=](Canvas& c) {
      road(c);
      c.Wipe();
      road(c);
    }) << road;
    // The resize keeps the size, yet the second text must still appear as if drawn on a fresh
    // field.
    QTest::newRow("text, resized, text") << Drawing([=](Canvas& c) {
      text(c);
      c.SetFieldSize(300, 130);
      text(c);
    }) << text;
  }
  void aCallDrawsAgainOverWhatCoveredIt() {
    QFETCH(Drawing, drawn);
    QFETCH(Drawing, expected);
    Canvas canvas;
    canvas.SetFieldSize(300, 130);
    drawn(canvas);
    Canvas reference;
    reference.SetFieldSize(300, 130);
    expected(reference);
    // The reference canvas gets only the expected calls on a fresh field of the same size.
    QCOMPARE(canvas.Picture(), reference.Picture());
  }

  // However many calls nothing paints over, the field shows them all, in a
  // repaint as well.
  void manyCallsThatNothingCoversAllShow() {
    // 1000 one-pixel lines fill row after row: call i lands at (i % 40, i / 40). Rows 0 to 24 get
    // drawn and rows 25 to 29 stay white.
    Canvas canvas;
    canvas.SetFieldSize(40, 30);
    const int count = 1000;
    const auto colorOf = [](int i) { return i % 3 == 0 ? kRed : i % 3 == 1 ? kBlue : kLime; };
    for (int i = 0; i < count; ++i) canvas.Line(i % 40, i / 40, i % 40 + 1, i / 40, colorOf(i));
    const auto expected = [&](int x, int y) {
      // Example: (1, 1) is call 41, and 41 % 3 = 2, so lime.
      const int i = y * 40 + x;
      return i < count ? colorOf(i) : QColor(Qt::white);
    };
    QStringList wrong = Mismatches(canvas.Picture(), expected);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u' ')));
    // The grab shows the widget paints every one of the thousand calls.
    wrong = Mismatches(canvas.grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u' ')));
    // Drawing goes on over them as before.
    canvas.FillRect(0, 0, 10, 10, kBlue, kBlue);
    QCOMPARE(canvas.Picture().pixelColor(5, 5), kBlue);
    QCOMPARE(canvas.Picture().pixelColor(10, 10), expected(10, 10));
  }

  // A repaint of a region of several rectangles shows the field in each of
  // them and touches nothing else.
  void repaintOfManyRectanglesShowsTheFieldInEach() {
    // Each region rectangle below is exactly what one call covered. Line(50, 2, 50, 40) ends
    // before row 40, so its rectangle holds 38 rows.
    Canvas canvas;
    canvas.SetFieldSize(60, 40);
    canvas.FillRect(0, 5, 45, 17, kBlue, kBlue);
    canvas.FillRect(30, 0, 42, 33, kRed, kRed);
    canvas.Line(50, 2, 50, 40, kRed);
    canvas.Line(0, 36, 60, 36, kBlue);
    QRegion region;
    for (const QRect& rect : {QRect(0, 5, 45, 12), QRect(30, 0, 12, 33), QRect(50, 2, 1, 38), QRect(0, 36, 60, 1)})
      region += rect;
    QImage shown(60, 40, QImage::Format_RGB32);
    // Black marks pixels render must not touch, since the field itself has no black.
    shown.fill(Qt::black);
    // render paints only the given region into the image at its origin.
    canvas.render(&shown, QPoint(), region, QWidget::RenderFlags());
    const QImage field = canvas.Picture();
    const QStringList wrong = Mismatches(shown, [&](int x, int y) {
      return region.contains(QPoint(x, y)) ? field.pixelColor(x, y) : QColor(Qt::black);
    });
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u' ')));
  }

  void pressesReportTheirButton_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
  }
  // MousePressed fires once per press and carries the button as its first argument. A release
  // emits nothing further.
  void pressesReportTheirButton() {
    QFETCH(Qt::MouseButton, button);
    Canvas canvas;
    canvas.SetFieldSize(50, 50);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    QSignalSpy spy(&canvas, &Canvas::MousePressed);
    QTest::mousePress(&canvas, button, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<Qt::MouseButton>(), button);
    QTest::mouseRelease(&canvas, button, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(spy.count(), 1);
  }
};

class TextBridgeTest : public QObject {
  Q_OBJECT

 private slots:
  void everyCodePageByteRoundTrips() {
    std::string all;
    // All byte values except zero, in ascending order.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    const QString text = zelt::tk::ToQString(all);
    // Each byte becomes exactly one UTF-16 unit.
    QCOMPARE(text.size(), qsizetype{255});
    // Converting back gives the same 255 bytes, so no two of these bytes share a character.
    QCOMPARE(zelt::tk::ToCp1251(text), all);
    QCOMPARE(zelt::tk::ToQString("Зельтавир"_cp), QStringLiteral("Зельтавир"));
    QCOMPARE(zelt::tk::ToCp1251(QStringLiteral("Ёжик №5")), "Ёжик №5"_cp);
  }

  void charactersOutsideTheCodePageBecomeQuestionMarks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("CJK") << QStringLiteral("a中b") << QByteArray("a?b");
    // The emoji takes two UTF-16 units, yet yields a single question mark.
    QTest::newRow("outside the basic plane: one mark") << QStringLiteral("x\U0001F600y") << QByteArray("x?y");
    QTest::newRow("Greek") << QStringLiteral("αβ") << QByteArray("??");
  }
  void charactersOutsideTheCodePageBecomeQuestionMarks() {
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(zelt::tk::ToCp1251(text), expected.toStdString());
  }

  void labelTextsBreakAtEveryLineEnd_data() {
    QTest::addColumn<QByteArray>("cp1251");
    QTest::addColumn<QString>("expected");
    // CR, LF and CR LF each make one line break. Only CR followed by LF is merged, so LF CR and CR
    // CR make two.
    QTest::newRow("lone CR") << QByteArray("a\rb") << QStringLiteral("a\nb");
    QTest::newRow("CR LF") << QByteArray("a\r\nb") << QStringLiteral("a\nb");
    QTest::newRow("LF") << QByteArray("a\nb") << QStringLiteral("a\nb");
    QTest::newRow("two CRs: empty line kept") << QByteArray("a\r\rb") << QStringLiteral("a\n\nb");
    QTest::newRow("LF CR: two breaks") << QByteArray("a\n\rb") << QStringLiteral("a\n\nb");
  }
  void labelTextsBreakAtEveryLineEnd() {
    QFETCH(QByteArray, cp1251);
    QFETCH(QString, expected);
    QCOMPARE(zelt::tk::ToLabelText(cp1251.toStdString()), expected);
  }

  void fieldFontsArePointsAtNinetySixDpi_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("pixels");
    // Pixels are points × 96 / 72, rounded to nearest. 20 pt gives 26.67, so 27; 40 pt gives
    // 53.33, so 53.
    QTest::newRow("18 pt") << 18 << 24;
    QTest::newRow("20 pt") << 20 << 27;
    QTest::newRow("40 pt") << 40 << 53;
  }
  void fieldFontsArePointsAtNinetySixDpi() {
    QFETCH(int, points);
    QFETCH(int, pixels);
    QCOMPARE(zelt::tk::FieldFont(points).pixelSize(), pixels);
  }
};

class ApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // main creates a zelt::tk::Application, and every test here relies on that.
    auto* app = qobject_cast<zelt::tk::Application*>(QCoreApplication::instance());
    QVERIFY(app != nullptr);
    // A very large pause, so a shown hint is still visible when checked.
    app->SetHintHidePause(1000000);
  }
  // Runs before each test. Boxes are recorded as "caption|text" through the hook instead of being
  // shown; cleanup removes the hook.
  void init() {
    zelt::tk::SetAppTitle(QStringLiteral("Зельтавир"));
    boxes_.clear();
    zelt::tk::SetMessageHook([this](const QString& caption, const QString& text) { boxes_ << caption + u'|' + text; });
  }
  void cleanup() { zelt::tk::SetMessageHook(nullptr); }

  void exceptionFromHandlerBecomesErrorBox_data() {
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QString>("expected");
    QTest::newRow("std::exception, code page 1251 message")
        << true << QStringLiteral("Зельтавир|«99999999999999999999» - недопустимое целое");
    QTest::newRow("anything else") << false << QStringLiteral("Зельтавир|Неизвестная ошибка");
  }
  void exceptionFromHandlerBecomesErrorBox() {
    QFETCH(bool, standard);
    QFETCH(QString, expected);
    // The handler throws from inside the event loop. The expected box has the application title as
    // caption and the decoded message as text. An exception not derived from std::exception gets a
    // fixed text.
    QTimer::singleShot(0, this, [standard] {
      if (standard) throw std::invalid_argument("«99999999999999999999» - недопустимое целое"_cp);
      throw 42;
    });
    // The program goes on: a later handler still runs.
    bool laterRan = false;
    // A handler due a millisecond later still runs, so the loop survived the throw.
    QTimer::singleShot(1, this, [&laterRan] { laterRan = true; });
    QTRY_VERIFY(laterRan);
    // Exactly one box, so the throw was reported once.
    QCOMPARE(boxes_, QStringList{expected});
  }

  // The hint pause itself cannot be watched without waiting; this keeps the
  // filter that applies it from losing hints on their way up to the parent.
  void hintsShowForTheirControlAndItsChildren_data() {
    // The label covers the whole window and carries the hint. The child lies inside it with no
    // hint of its own.
    QTest::addColumn<bool>("onChild");
    QTest::newRow("control with the hint") << false;
    QTest::newRow("child without a hint of its own") << true;
  }
  void hintsShowForTheirControlAndItsChildren() {
    QFETCH(bool, onChild);
    QWidget window;
    window.resize(200, 100);
    auto* label = new QLabel(QStringLiteral("Левая кнопка мыши"), &window);
    label->setGeometry(0, 0, 200, 100);
    label->setToolTip(QStringLiteral("Левая кнопка мыши останавливает красную полосу"));
    auto* child = new QWidget(label);
    child->setGeometry(10, 10, 50, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget* target = onChild ? child : label;
    // The help event is sent straight to the target. When it is the child, the hint shown must be
    // the label's, reached by passing the event up to the parent.
    QHelpEvent event(QEvent::ToolTip, QPoint(20, 20), target->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(target, &event);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), label->toolTip());
    // Hiding the hint keeps it from carrying into the next data row.
    QToolTip::hideText();
  }

  void titleIsKeptInBothEncodings() {
    // init set the title, so both its text and code page forms are present.
    QCOMPARE(zelt::tk::AppTitle(), QStringLiteral("Зельтавир"));
    QCOMPARE(zelt::tk::AppTitleCp1251(), "Зельтавир"_cp);
  }

  // Runs once, after the window's first paint has been done; not at all for
  // a window that goes before it is painted.
  void afterFirstPaintRunsOnceThePaintIsDone() {
    // paintsBefore records how many paints the window had had when the callback ran.
    QWidget window;
    PaintCounter paints(&window);
    int ran = 0;
    int paintsBefore = -1;
    zelt::tk::AfterFirstPaint(&window, [&] {
      ++ran;
      paintsBefore = paints.count;
    });
    // A window never shown gets no paint, so the callback must not run yet.
    QTest::qWait(20);
    QCOMPARE(ran, 0);
    window.show();
    QTRY_COMPARE(ran, 1);
    // At least one paint came before the callback.
    QVERIFY(paintsBefore >= 1);
    // Further paints, hiding and showing again do not run it a second time.
    window.repaint();
    window.hide();
    window.show();
    QTest::qWait(20);
    QCOMPARE(ran, 1);

    bool ranForGone = false;
    // The widget is deleted before it is ever shown or painted, so the callback must never run.
    auto* gone = new QWidget;
    zelt::tk::AfterFirstPaint(gone, [&] { ranForGone = true; });
    delete gone;
    QTest::qWait(20);
    QVERIFY(!ranForGone);
  }

 private:
  QStringList boxes_;
};

class ModalTest : public QObject {
  Q_OBJECT

 private slots:
  void returnsOnceTheWindowGoes_data() {
    QTest::addColumn<bool>("mainWindow");
    QTest::addColumn<bool>("byClose");
    QTest::newRow("dialog closed") << false << true;
    QTest::newRow("dialog hidden") << false << false;
    QTest::newRow("main window closed") << true << true;
    QTest::newRow("main window hidden") << true << false;
  }
  void returnsOnceTheWindowGoes() {
    QFETCH(bool, mainWindow);
    QFETCH(bool, byClose);
    // Both a dialog and a main window must work with ShowModal.
    std::unique_ptr<QWidget> window;
    if (mainWindow) {
      window = std::make_unique<QMainWindow>();
    } else {
      window = std::make_unique<QDialog>();
    }
    window->resize(100, 80);
    // Another timer ticks inside the modal loop; its third tick ends the showing.
    int ticks = 0;
    bool modalWhileShown = false;
    QTimer other;
    other.setInterval(1);
    QObject::connect(&other, &QTimer::timeout, [&] {
      // ticks stays 3 after ShowModal returns, so the modal loop ended right after the third tick
      // hid or closed the window.
      if (++ticks != 3) return;
      // While shown, the window is modal and is the application's active modal widget.
      modalWhileShown = window->isModal() && QApplication::activeModalWidget() == window.get();
      if (byClose) {
        window->close();
      } else {
        window->hide();
      }
    });
    other.start();
    zelt::tk::ShowModal(window.get());
    other.stop();
    QCOMPARE(ticks, 3);
    QVERIFY(modalWhileShown);
    QVERIFY(!window->isVisible());
    // After ShowModal returns, the window is no longer modal.
    QVERIFY(!window->isModal());
  }

  void secondShowingOfTheSameWindowReturnsAtOnce() {
    QDialog window;
    bool innerReturned = false;
    // The inner ShowModal runs while the outer one is showing the same window. It returns at once
    // and leaves the window shown.
    QTimer::singleShot(0, &window, [&] {
      zelt::tk::ShowModal(&window);
      innerReturned = true;
      QVERIFY(window.isVisible());
      // Closing the window ends the outer showing.
      window.close();
    });
    zelt::tk::ShowModal(&window);
    QVERIFY(innerReturned);
    QVERIFY(!window.isVisible());
  }

  void nestedShowingsReturnInOrder() {
    QMainWindow outer;
    QDialog inner;
    QStringList order;
    // The outer window's handler opens the inner showing. The inner handler closes the inner
    // window, and only then does the outer get closed.
    QTimer::singleShot(0, &outer, [&] {
      QTimer::singleShot(0, &inner, [&] {
        order << QStringLiteral("close inner");
        inner.close();
      });
      zelt::tk::ShowModal(&inner);
      order << QStringLiteral("inner returned");
      QVERIFY(outer.isVisible());
      outer.close();
    });
    zelt::tk::ShowModal(&outer);
    order << QStringLiteral("outer returned");
    // The inner showing returns before the outer, and only once its window is closed.
    QCOMPARE(order, (QStringList{QStringLiteral("close inner"), QStringLiteral("inner returned"),
                                 QStringLiteral("outer returned")}));
  }
};

int main(int argc, char** argv) {
  // One Application serves all four test objects. Each object is run in turn and destroyed before
  // the next.
  zelt::tk::Application app(argc, argv);
  int failures = 0;
  {
    CanvasTest test;
    // qExec returns the number of failed test functions, which are summed across all four objects.
    failures += QTest::qExec(&test, argc, argv);
  }
  {
    TextBridgeTest test;
    failures += QTest::qExec(&test, argc, argv);
  }
  {
    ApplicationTest test;
    failures += QTest::qExec(&test, argc, argv);
  }
  {
    ModalTest test;
    failures += QTest::qExec(&test, argc, argv);
  }
  // Exit status 1 if any test function failed, otherwise 0.
  return failures == 0 ? 0 : 1;
}

#include "toolkit_test.moc"

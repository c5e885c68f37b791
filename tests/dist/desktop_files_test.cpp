// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The committed files a desktop installs (icons, desktop entry, metainfo)
// against the code: the icons are what the program paints now, and every
// file names the game by the same id.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

#include "data/mini_field.h"
#include "data/pictures.h"

using namespace zelt;

namespace {

const QString kDist = QStringLiteral(ZELT_DIST_DIR);
const QString kId = QStringLiteral(ZELT_DESKTOP_ID);
const QString kExe = QStringLiteral(ZELT_EXE_NAME);
const QString kRemake = QStringLiteral("; remake the icons with zelt_make_icons dist/icons");

QString IconPath(const QString& size, const QString& suffix) {
  return QStringLiteral("%1/icons/hicolor/%2/apps/%3.%4").arg(kDist, size, kId, suffix);
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first pixel where two pictures of one size differ, as text; empty when
// they are the same.
QString FirstDifference(const QImage& a, const QImage& b) {
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) {
        return QStringLiteral("(%1, %2): %3 against %4")
            .arg(x)
            .arg(y)
            .arg(a.pixel(x, y) & 0xffffff, 6, 16, QLatin1Char('0'))
            .arg(b.pixel(x, y) & 0xffffff, 6, 16, QLatin1Char('0'));
      }
    }
  }
  return {};
}

// Draws an SVG made of filled rectangles, the only shapes the icon uses; any
// other element fails the test rather than being skipped.
QImage DrawRectangleSvg(const QByteArray& svg, int side) {
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  QXmlStreamReader xml(svg);
  qreal scale = 0;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes at = xml.attributes();
    if (xml.name() == u"svg") {
      const QStringList box = at.value(QLatin1String("viewBox")).toString().split(' ');
      if (box.size() != 4 || box[0] != u"0" || box[1] != u"0" || box[2] != box[3]) return {};
      scale = side / box[2].toDouble();
    } else if (xml.name() == u"rect" && scale > 0) {
      const QRectF rect(
          at.value(QLatin1String("x")).toDouble() * scale, at.value(QLatin1String("y")).toDouble() * scale,
          at.value(QLatin1String("width")).toDouble() * scale, at.value(QLatin1String("height")).toDouble() * scale);
      painter.fillRect(rect, QColor(at.value(QLatin1String("fill")).toString()));
    } else {
      qWarning() << "unexpected element" << xml.name();
      return {};
    }
  }
  if (xml.hasError()) qWarning() << xml.errorString();
  return xml.hasError() ? QImage() : image;
}

// The value of KEY= in the desktop entry's main group.
QString DesktopValue(const QByteArray& entry, const QString& key) {
  const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(QRegularExpression::escape(key)),
                                QRegularExpression::MultilineOption);
  return line.match(QString::fromUtf8(entry)).captured(1);
}

}  // namespace

class DesktopFilesTest : public QObject {
  Q_OBJECT
 private slots:
  void iconFileIsWhatTheProgramPaints_data() {
    QTest::addColumn<int>("side");
    for (int side : {16, 32, 48, 64, 128, 256}) QTest::newRow(qPrintable(QString::number(side))) << side;
  }
  void iconFileIsWhatTheProgramPaints() {
    QFETCH(int, side);
    const QString path = IconPath(QStringLiteral("%1x%1").arg(side), QStringLiteral("png"));
    const QImage committed(path);
    QVERIFY2(!committed.isNull(), qPrintable(path + kRemake));
    QCOMPARE(committed.size(), QSize(side, side));
    const QString difference = FirstDifference(committed.convertToFormat(QImage::Format_RGB32), ProgramIconImage(side));
    QVERIFY2(difference.isEmpty(), qPrintable(path + " differs at " + difference + kRemake));
  }

  // A size left behind from an older picture would be installed unchecked.
  void noOtherIconSizesAreCommitted() {
    const QStringList sizes =
        QDir(kDist + QStringLiteral("/icons/hicolor")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(QSet<QString>(sizes.begin(), sizes.end()),
             (QSet<QString>{"16x16", "32x32", "48x48", "64x64", "128x128", "256x256", "scalable"}));
    for (const QString& size : sizes) {
      const QStringList files = QDir(kDist + "/icons/hicolor/" + size + "/apps").entryList(QDir::Files);
      QCOMPARE(files, QStringList{QFileInfo(IconPath(size, size == u"scalable" ? "svg" : "png")).fileName()});
    }
  }

  void scalableIconIsTheSvgTheCodeWrites() {
    const QString path = IconPath(QStringLiteral("scalable"), QStringLiteral("svg"));
    QCOMPARE(ReadAll(path), MiniFieldSvg());
  }

  // The SVG, drawn, is the painted picture wherever the units fall on whole
  // pixels; this would catch a writer that swaps a width and a height.
  void scalableIconDrawsThePaintedPicture_data() {
    QTest::addColumn<int>("side");
    QTest::newRow("80") << kMiniFieldUnits;
    QTest::newRow("160") << 2 * kMiniFieldUnits;
    QTest::newRow("240") << 3 * kMiniFieldUnits;
  }
  void scalableIconDrawsThePaintedPicture() {
    QFETCH(int, side);
    const QImage drawn = DrawRectangleSvg(ReadAll(IconPath(QStringLiteral("scalable"), QStringLiteral("svg"))), side);
    QVERIFY(!drawn.isNull());
    const QString difference = FirstDifference(drawn, ProgramIconImage(side));
    QVERIFY2(difference.isEmpty(), qPrintable("the SVG differs at " + difference));
  }

  void desktopEntryNamesTheIconAndTheProgram() {
    const QByteArray entry = ReadAll(kDist + '/' + kId + QStringLiteral(".desktop"));
    QVERIFY(!entry.isEmpty());
    QCOMPARE(DesktopValue(entry, QStringLiteral("Icon")), kId);
    QCOMPARE(DesktopValue(entry, QStringLiteral("Exec")), kExe);
    QCOMPARE(DesktopValue(entry, QStringLiteral("TryExec")), kExe);
    // Qt names an X11 window's class after the executable.
    QCOMPARE(DesktopValue(entry, QStringLiteral("StartupWMClass")), kExe);
    QCOMPARE(DesktopValue(entry, QStringLiteral("Name")), QStringLiteral("Зельтавир"));
  }

  void metainfoNamesTheDesktopEntryAndItsScreenshotsExist() {
    QXmlStreamReader xml(ReadAll(kDist + '/' + kId + QStringLiteral(".metainfo.xml")));
    QString id, launchable, binary;
    QList<QPair<QString, QSize>> screenshots;  // file name, size the metainfo gives
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      if (xml.name() == u"id") id = xml.readElementText();
      if (xml.name() == u"launchable") launchable = xml.readElementText();
      if (xml.name() == u"binary") binary = xml.readElementText();
      if (xml.name() == u"image") {
        const QSize size(xml.attributes().value(QLatin1String("width")).toInt(),
                         xml.attributes().value(QLatin1String("height")).toInt());
        screenshots.append({QUrl(xml.readElementText()).fileName(), size});
      }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(id, kId);
    QCOMPARE(launchable, kId + QStringLiteral(".desktop"));
    QCOMPARE(binary, kExe);
    QCOMPARE(screenshots.size(), 3);
    for (const auto& [name, size] : screenshots) {
      const QImage shot(kDist + QStringLiteral("/screenshots/") + name);
      QVERIFY2(!shot.isNull(), qPrintable("no screenshot " + name));
      QCOMPARE(shot.size(), size);
    }
  }
};

QTEST_MAIN(DesktopFilesTest)
#include "desktop_files_test.moc"

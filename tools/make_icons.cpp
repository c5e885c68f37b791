// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the icon files a desktop needs (hicolor PNGs and the scalable SVG)
// from the icon the program paints. Run it when the picture changes and
// commit what it writes; a test compares the committed files with the code.
//
// Usage: zelt_make_icons ICON_THEMES_DIR      (dist/icons in the source tree)
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <cstdio>

#include "data/mini_field.h"
#include "data/pictures.h"

namespace {

constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};

bool MakeFolder(const QString& path) {
  if (QDir().mkpath(path)) return true;
  std::fprintf(stderr, "cannot create %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ICON_THEMES_DIR\n", argc > 0 ? argv[0] : "zelt_make_icons");
    return 2;
  }
  const QString root = QFile::decodeName(argv[1]) + QStringLiteral("/hicolor");
  const QString name = QStringLiteral(ZELT_DESKTOP_ID);

  for (int side : kSizes) {
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(side);
    if (!MakeFolder(folder)) return 1;
    const QString path = folder + '/' + name + QStringLiteral(".png");
    if (!zelt::ProgramIconImage(side).save(path, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
    std::printf("%s\n", qPrintable(path));
  }

  const QString folder = root + QStringLiteral("/scalable/apps");
  if (!MakeFolder(folder)) return 1;
  QFile svg(folder + '/' + name + QStringLiteral(".svg"));
  const QByteArray text = zelt::MiniFieldSvg();
  if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) || svg.write(text) != text.size() || !svg.flush()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(svg.fileName()));
    return 1;
  }
  std::printf("%s\n", qPrintable(svg.fileName()));
  return 0;
}

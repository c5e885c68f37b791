// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of bench/side_by_side.sh: the least a Qt Widgets program does,
// one label shown. With an argument it quits after that many milliseconds.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <cstdlib>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label(QStringLiteral("Зельтавир"));
  label.show();
  if (argc > 1) QTimer::singleShot(std::atoi(argv[1]), &app, &QCoreApplication::quit);
  return app.exec();
}

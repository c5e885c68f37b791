// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zelt::tk {

void CenterOnScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  // With no screen at all the window stays where it is.
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  const QRect frame = window->frameGeometry();
  // Halves round toward zero: a 1920 by 1040 area at the origin and a 400 by 300 frame give (760,
  // 370).
  window->move(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
}

}  // namespace zelt::tk

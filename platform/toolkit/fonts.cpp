// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/fonts.h"

#include <cmath>

namespace zelt::tk {

QFont WindowFont(int pixelHeight, bool bold) {
  QFont font(QString::fromLatin1(kSansFamily));
  font.setPixelSize(pixelHeight > 0 ? pixelHeight : 1);
  font.setBold(bold);
  return font;
}

QFont FieldFont(int points) {
  QFont font(QString::fromLatin1(kSansFamily));
  // 18 pt -> 24 px, 20 pt -> 27 px, 40 pt -> 53 px.
  const long long pixels = std::llround(static_cast<double>(points) * 96.0 / 72.0);
  font.setPixelSize(pixels > 0 ? static_cast<int>(pixels < 4096 ? pixels : 4096) : 1);
  return font;
}

}  // namespace zelt::tk

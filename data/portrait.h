// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QPixmap>

namespace zelt {

// The author's portrait for the hidden author window: 205 x 256 logical
// pixels, a drawing in flat colours.
QPixmap AuthorPortrait(qreal devicePixelRatio = 1.0);

}  // namespace zelt

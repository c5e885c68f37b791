// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QFont>

namespace zelt::tk {

// Stand-in for "MS Sans Serif": an installed face with Cyrillic glyphs, named
// explicitly (asking fontconfig for a missing family costs about a second).
inline constexpr const char* kSansFamily = "Liberation Sans";

// Window fonts are given by character height in pixels.
QFont WindowFont(int pixelHeight, bool bold = false);
// Field texts are given in points at 96 dpi, turned into pixels so they do not
// depend on the screen's reported resolution.
QFont FieldFont(int points);

}  // namespace zelt::tk

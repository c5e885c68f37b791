// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Our pictures, painted in code at the device pixel ratio they are shown at,
// so they stay crisp on any screen.
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace zelt {

// The splash: 400 x 300 logical pixels. On white, the game's bars and roads
// (a thick blue bar near the top, a thick red bar near the left, two thin
// blue lines near the bottom, two thin red lines near the right), the title
// across the middle in large blue and red letters, an author line at the
// bottom in small red letters.
QPixmap SplashPicture(qreal devicePixelRatio = 1.0);

// The help window's 80 x 80 miniature of the field.
QPixmap HelpPicture(qreal devicePixelRatio = 1.0);

// The program's icon for its windows: the sizes a window system shows. Every
// window carries all of them to the X server, so they are few.
QIcon ProgramIcon();

// One size of the icon, `side` pixels square: what the window shows, and what
// the icon files installed for the desktop are made from.
QImage ProgramIconImage(int side);

}  // namespace zelt

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
class QWidget;

namespace zelt::tk {

// Places the window, frame included as far as it is known, in the middle of
// the available area of its screen (the primary one when it has none yet).
void CenterOnScreen(QWidget* window);

}  // namespace zelt::tk

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
class QWidget;

namespace zelt::tk {

// Shows `window` application-modal and returns once it is hidden or closed,
// however that happens. Timers keep ticking in the nested loop. A window
// already shown modally is left alone (returns at once).
void ShowModal(QWidget* window);

}  // namespace zelt::tk

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace zelt {

// A message box without owner: the message, one OK button, no icon; an empty
// caption means the application title. Code page 1251 texts. Returns when
// the box has been closed.
void ShowInfoBox(const std::string& caption, const std::string& message);

}  // namespace zelt

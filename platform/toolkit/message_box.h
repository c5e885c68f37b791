// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace zelt::tk {

// A message box without owner: the text, the caption, one OK button, no
// icon. Returns when it is closed.
void ShowMessage(const QString& caption, const QString& text);
// The standard error box for an error raised in an event handler.
void ShowErrorBox(const QString& text);

}  // namespace zelt::tk

#include <functional>
namespace zelt::tk {
// Tests put a hook here; while one is set, boxes are handed to it instead of
// being shown, and the calls return at once.
using MessageHook = std::function<void(const QString& caption, const QString& text)>;
void SetMessageHook(MessageHook hook);
}  // namespace zelt::tk

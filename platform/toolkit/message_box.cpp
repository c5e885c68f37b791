// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/message_box.h"

#include <QMessageBox>

#include "platform/toolkit/application.h"

namespace zelt::tk {
namespace {

MessageHook& Hook() {
  static MessageHook hook;
  return hook;
}

void RunBox(QMessageBox::Icon icon, const QString& caption, const QString& text) {
  QMessageBox box(icon, caption, text, QMessageBox::Ok);
  // Texts come from the program and from errors, never markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace

void SetMessageHook(MessageHook hook) { Hook() = std::move(hook); }

void ShowMessage(const QString& caption, const QString& text) {
  if (Hook()) {
    Hook()(caption, text);
    return;
  }
  RunBox(QMessageBox::NoIcon, caption, text);
}

void ShowErrorBox(const QString& text) {
  if (Hook()) {
    Hook()(AppTitle(), text);
    return;
  }
  RunBox(QMessageBox::Critical, AppTitle(), text);
}

}  // namespace zelt::tk

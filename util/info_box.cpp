// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/info_box.h"

#include "platform/toolkit/application.h"
#include "platform/toolkit/message_box.h"
#include "platform/toolkit/text_bridge.h"

namespace zelt {

void ShowInfoBox(const std::string& caption, const std::string& message) {
  // An empty caption falls back to the application title; the message goes through the label-text
  // conversion, and the caption through the plain one.
  tk::ShowMessage(caption.empty() ? tk::AppTitle() : tk::ToQString(caption), tk::ToLabelText(message));
}

}  // namespace zelt

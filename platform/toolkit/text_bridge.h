// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one border where code page 1251 texts become QString and back.
#include <QString>
#include <string>

namespace zelt::tk {

QString ToQString(const std::string& cp1251);
// A character the code page lacks becomes '?'.
std::string ToCp1251(const QString& text);
// As ToQString, with CR LF and lone CR turned into LF: Qt labels break lines
// only at LF.
QString ToLabelText(const std::string& cp1251);

}  // namespace zelt::tk

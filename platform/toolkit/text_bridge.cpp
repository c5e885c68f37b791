// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit/text_bridge.h"

#include <QList>

#include "platform/os/cp1251.h"

namespace zelt::tk {

QString ToQString(const std::string& cp1251) {
  QString out;
  // Each byte gives exactly one UTF-16 unit, so the reserve is the final size.
  out.reserve(static_cast<qsizetype>(cp1251.size()));
  for (const char byte : cp1251) {
    // Every character of the code page lies in the basic plane.
    out.append(QChar(static_cast<char16_t>(os::Cp1251ToUnicode(static_cast<unsigned char>(byte)))));
  }
  return out;
}

std::string ToCp1251(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  // toUcs4 joins surrogate pairs, so a character beyond the basic plane becomes a single '?', not
  // two.
  for (const char32_t ch : text.toUcs4()) {
    const auto byte = os::UnicodeToCp1251(ch);
    out.push_back(byte ? static_cast<char>(*byte) : '?');
  }
  return out;
}

QString ToLabelText(const std::string& cp1251) {
  QString text = ToQString(cp1251);
  // CR LF must go first: "a", CR, LF, "b" becomes "a", LF, "b", whereas replacing lone CR first
  // would leave two LFs there.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

}  // namespace zelt::tk

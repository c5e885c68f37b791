// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/stamp.h"

#include <cstdio>

#include "platform/os/os.h"

namespace zelt {
namespace {

char LocaleSeparator() {
  // The user's locale settings do not change while the program runs.
  static const char separator = os::LocaleTimeSeparator().value_or(':');
  return separator;
}

}  // namespace

std::string FormatStamp(const os::DateTime& when, std::optional<char> separator) {
  const char sep = separator ? *separator : LocaleSeparator();
  char buffer[96];
  const int n = std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d %02d%c%02d%c%02d", when.day, when.month, when.year,
                              when.hour, sep, when.minute, sep, when.second);
  return n < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(n));
}

std::string FormatStamp(const os::Clock& clock) { return FormatStamp(clock.LocalNow()); }

}  // namespace zelt

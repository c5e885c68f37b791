// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>

#include "platform/os/clock.h"

namespace zelt {

// "dd.mm.yyyy hh:nn:ss"; the colons are the locale's time separator where the
// system gives one. `separator` overrides that lookup (tests).
std::string FormatStamp(const os::DateTime& when, std::optional<char> separator = std::nullopt);
std::string FormatStamp(const os::Clock& clock);

}  // namespace zelt

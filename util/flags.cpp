// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/flags.h"

#include <algorithm>

namespace zelt {

// Checks only the part of first..last that lies inside the list, so an inverted or wholly outside
// range gives true; size 3 with first -2 and last 10 checks indices 0 to 2.
bool AllFlagsSet(const Flags& flags, std::int32_t first, std::int32_t last) {
  const std::int64_t from = std::max<std::int64_t>(first, 0);
  const std::int64_t to = std::min<std::int64_t>(last, static_cast<std::int64_t>(flags.size()) - 1);
  for (std::int64_t i = from; i <= to; ++i) {
    if (flags[static_cast<std::size_t>(i)] == 0) return false;
  }
  return true;
}

void ClearFlags(Flags& flags) { std::fill(flags.begin(), flags.end(), std::uint8_t{0}); }

}  // namespace zelt

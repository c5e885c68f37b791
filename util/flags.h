// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <vector>

namespace zelt {

using Flags = std::vector<std::uint8_t>;  // zero false, anything else true

bool AllFlagsSet(const Flags& flags, std::int32_t first, std::int32_t last);
void ClearFlags(Flags& flags);

}  // namespace zelt

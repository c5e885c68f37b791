// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Between the common part of the test support and its POSIX and Windows
// process code.
#include <string>
#include <string_view>

#include "tests/support/test_support.h"

namespace zelt::test::detail {

// How a program started for a role is called:
//   <program> --zelt-child <role> <tell-handle> <release-handle> <argument>...
inline constexpr std::string_view kChildFlag = "--zelt-child";

// nullptr for a role nobody registered.
ChildRole FindChildRole(const std::string& name);

}  // namespace zelt::test::detail

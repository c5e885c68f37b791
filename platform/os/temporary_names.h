// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names of a save's temporary files, the same on every system. They are
// ".<name>.<pid>.<n>", so that a later save can tell those of a writer that
// died from those of one still at work. Internal to platform/os.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelt::os::detail {

// What every temporary file of the file `name` starts with.
std::string TemporaryPrefix(const std::string& name);

// The name of the `counter`th temporary file of process `pid` for `name`.
std::string TemporaryName(const std::string& name, std::uint64_t pid, unsigned counter);

// The writer's process id in what follows the prefix ("<pid>.<n>"), or
// nullopt when it is no temporary file of the present format.
std::optional<std::uint64_t> WriterOf(std::string_view rest);

// Whether what follows the prefix is the six random letters and digits of
// the format before the pid was part of the name.
bool IsOldStyleTemporary(std::string_view rest);

}  // namespace zelt::os::detail

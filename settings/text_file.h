// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole text files as line lists, and keyed lines ("key=value") within them.
// Paths are native. Another copy of the program may use the same files: an
// open that finds the file held is tried up to kOpenAttempts times, with a
// random pause of 0 to 9 ms after each; any other failure ends at once. A
// failed save or append is told on standard error, in one line.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "util/lines.h"

namespace zelt {

inline constexpr std::size_t kChunkSize = 61440;
inline constexpr int kOpenAttempts = 300;

// False with `list` emptied when the file is missing; false with `list`
// unchanged when it could not be opened. Reads in chunks of kChunkSize: a NUL
// drops the rest of its chunk only. Bytes past `maxBytes` count as absent.
bool LoadTextFile(LineList& list, const std::string& path,
                  std::size_t maxBytes = std::numeric_limits<std::size_t>::max());
// Replaces the file atomically with the joined lines up to their first NUL;
// false (file untouched) when it could not be written whole.
bool SaveTextFile(const LineList& list, const std::string& path);
// Appends in place under an exclusive lock, creating the file when missing;
// false when the line was not written. Read back, the file gives the lines a
// load, add and save would have left (unless it already held a NUL).
bool AppendTextLine(const std::string& path, const std::string& line);

// A line holds the key anywhere in it; the last such line counts.
std::int32_t FindKeyLine(const LineList& list, const std::string& key);
// The text after the key's first occurrence in that line, possibly empty.
std::string ReadKeyValue(const LineList& list, const std::string& key, const std::string& defaultValue);
std::string ComposeKeyLine(const LineList& list, const std::string& key, const std::string& defaultValue);
// Replaces that line whole, or adds one at the end.
void WriteKeyValue(LineList& list, const std::string& key, const std::string& value);

}  // namespace zelt

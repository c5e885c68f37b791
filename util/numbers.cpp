// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/numbers.h"

#include <algorithm>
#include <limits>

#include "util/text.h"

namespace zelt {

// An empty list gives 0; otherwise the first element seeds the scan and each later, larger element
// replaces it.
std::int32_t MaxOfInts(std::initializer_list<std::int32_t> values) {
  if (values.size() == 0) return 0;
  std::int32_t result = *values.begin();
  for (std::int32_t v : values) {
    if (v > result) result = v;
  }
  return result;
}

// Mirrors MaxOfInts: an empty list gives 0, otherwise the smallest element.
std::int32_t MinOfInts(std::initializer_list<std::int32_t> values) {
  if (values.size() == 0) return 0;
  std::int32_t result = *values.begin();
  for (std::int32_t v : values) {
    if (v < result) result = v;
  }
  return result;
}

std::int64_t ParseLooseInt(const std::string& text) {
  const std::string filtered = FilterToChars(text, "0123456789-");
  const bool negative = filtered[0] == '-';
  // The magnitude of the smallest value is one more than that of the largest.
  const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
  std::uint64_t magnitude = 0;
  // At least one character must follow the optional leading minus, so an empty filtered text and a
  // lone '-' both throw.
  bool valid = filtered.size() > (negative ? 1u : 0u);
  for (std::size_t i = negative ? 1 : 0; valid && i < filtered.size(); ++i) {
    const char c = filtered[i];
    // A minus anywhere but first ends the parse as invalid.
    if (c < '0' || c > '9') {
      valid = false;
      break;
    }
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Rejects a digit before magnitude*10+digit could pass the limit: with magnitude
    // 922337203685477580, digit 7 still fits the positive limit, while 8 fits only a negative
    // text.
    if (magnitude > (limit - digit) / 10) {
      valid = false;
      break;
    }
    magnitude = magnitude * 10 + digit;
  }
  if (!valid) throw ConversionError("'" + filtered + "' is not a valid integer value");
  // Unsigned negation then the modular conversion: exact for the smallest value too.
  return static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
}

std::int32_t ParseLooseInt32(const std::string& text) {
  // The modular cast to unsigned 32 bits keeps the low bits, so 4294967295 comes back as -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ParseLooseInt(text)));
}

bool IsOneOfInts(std::int32_t value, const std::vector<std::int32_t>& list) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

std::string IntToText(std::int64_t value) { return std::to_string(value); }

}  // namespace zelt

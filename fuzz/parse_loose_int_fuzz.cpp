// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
// ParseLooseInt on any bytes, against a model that reads the kept digits
// with an overflow check of its own: the same number wherever it fits in 64
// bits, the conversion error with the filtered digits wherever it does not.
#include <cstdint>
#include <limits>
#include <string>

#include "fuzz/fuzz_check.h"
#include "util/numbers.h"

namespace {

struct Model {
  std::string filtered;  // what the filter keeps: "0", or an optional '-' and digits
  bool fits = true;      // whether the value lies within int64
  std::int64_t value = 0;
};

Model Expected(const std::string& text) {
  Model m;
  for (char c : text) {
    if (c >= '0' && c <= '9') m.filtered += c;
    if (c == '-' && m.filtered.empty()) m.filtered += c;
  }
  if (m.filtered.empty() || m.filtered == "-") m.filtered = "0";

  // The magnitude in 64 unsigned bits, which hold the most negative int64's too.
  const bool negative = m.filtered[0] == '-';
  const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + negative;
  std::uint64_t magnitude = 0;
  for (std::size_t i = negative ? 1 : 0; i < m.filtered.size(); ++i) {
    const auto digit = static_cast<std::uint64_t>(m.filtered[i] - '0');
    if (magnitude > (limit - digit) / 10) {
      m.fits = false;
      return m;
    }
    magnitude = magnitude * 10 + digit;
  }
  m.value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Model expected = Expected(text);
  try {
    const std::int64_t got = zelt::ParseLooseInt(text);
    FUZZ_CHECK(expected.fits);
    FUZZ_CHECK(got == expected.value);
    FUZZ_CHECK(zelt::ParseLooseInt32(text) == static_cast<std::int32_t>(static_cast<std::uint32_t>(got)));
  } catch (const zelt::ConversionError& error) {
    FUZZ_CHECK(!expected.fits);
    FUZZ_CHECK(std::string(error.what()) == "'" + expected.filtered + "' is not a valid integer value");
  }
  return 0;
}

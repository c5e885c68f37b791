// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelt {

// The one error that travels as an exception: a digit string beyond 64 bits.
// what() holds the message in code page 1251 bytes.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Both require at least one element.
std::int32_t MaxOfInts(std::initializer_list<std::int32_t> values);
std::int32_t MinOfInts(std::initializer_list<std::int32_t> values);

// Throws ConversionError.
std::int64_t ParseLooseInt(const std::string& text);
// ParseLooseInt keeping the low 32 bits, read as a signed number.
std::int32_t ParseLooseInt32(const std::string& text);

bool IsOneOfInts(std::int32_t value, const std::vector<std::int32_t>& list);

// Signed decimal, as "%d" gives it.
std::string IntToText(std::int64_t value);

}  // namespace zelt

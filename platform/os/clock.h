// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

namespace zelt::os {

struct DateTime {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Days since 1899-12-30 with the time of day as the fraction: the unit the
// author-window watcher measures its 5 s limit in.
double ToDays(const DateTime& t);

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime LocalNow() const = 0;
  // Milliseconds since midnight UTC: the start-up seed.
  virtual std::uint32_t UtcMillisOfDay() const = 0;
};

class SystemClock final : public Clock {
 public:
  DateTime LocalNow() const override;
  std::uint32_t UtcMillisOfDay() const override;
};

// A clock a test sets by hand.
class ManualClock final : public Clock {
 public:
  DateTime now{2013, 5, 10, 12, 0, 0, 0};
  std::uint32_t utcMillis = 0;
  DateTime LocalNow() const override { return now; }
  std::uint32_t UtcMillisOfDay() const override { return utcMillis; }
};

}  // namespace zelt::os

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/clock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <ctime>
#endif

namespace zelt::os {
namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  // Counts years from March so that the leap day falls last. Tracing 1970-01-01: y = 1969, era =
  // 4, yoe = 369, mp = 10, doy = 306, doe = 135080, and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2 ? 1 : 0;
  // Rounds the division down for negative years, so that every era spans 400 years.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (m + 9) % 12;
  const std::int64_t doy = (153 * mp + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

#ifndef _WIN32
timespec Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return ts;
}
#endif

}  // namespace

double ToDays(const DateTime& t) {
  // Subtracting the day count of 1899-12-30 makes that day zero, the date a default DateTime
  // holds.
  const std::int64_t days = DaysFromCivil(t.year, t.month, t.day) - DaysFromCivil(1899, 12, 30);
  // For 12:00:00.000 this is 43,200,000 ms, or 0.5 of a day.
  const double millis = ((static_cast<double>(t.hour) * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond;
  return static_cast<double>(days) + millis / 86'400'000.0;
}

#ifdef _WIN32

DateTime SystemClock::LocalNow() const {
  SYSTEMTIME local{};
  ::GetLocalTime(&local);
  return DateTime{local.wYear,   local.wMonth,  local.wDay,         local.wHour,
                  local.wMinute, local.wSecond, local.wMilliseconds};
}

std::uint32_t SystemClock::UtcMillisOfDay() const {
  SYSTEMTIME utc{};
  ::GetSystemTime(&utc);
  // The largest value, 86,399,999, fits in 32 bits.
  return static_cast<std::uint32_t>(((utc.wHour * 60 + utc.wMinute) * 60 + utc.wSecond) * 1000 + utc.wMilliseconds);
}

#else

DateTime SystemClock::LocalNow() const {
  const timespec ts = Now();
  tm local{};
  // On failure the default DateTime is returned, 1899-12-30 00:00, which ToDays turns into 0.
  if (localtime_r(&ts.tv_sec, &local) == nullptr) return {};
  // tm counts years from 1900 and months from 0, so 1900 and 1 are added back.
  return DateTime{local.tm_year + 1900,
                  local.tm_mon + 1,
                  local.tm_mday,
                  local.tm_hour,
                  local.tm_min,
                  local.tm_sec,
                  static_cast<int>(ts.tv_nsec / 1'000'000)};
}

std::uint32_t SystemClock::UtcMillisOfDay() const {
  const timespec ts = Now();
  tm utc{};
  // On failure 0 is returned, the same value as exactly midnight.
  if (gmtime_r(&ts.tv_sec, &utc) == nullptr) return 0;
  // A leap second (tm_sec 60) still stays below a day's worth.
  return static_cast<std::uint32_t>(((utc.tm_hour * 60 + utc.tm_min) * 60 + utc.tm_sec) * 1000 +
                                    ts.tv_nsec / 1'000'000);
}

#endif

}  // namespace zelt::os

// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <random>

namespace zelt::os {

// The run's one pseudo-random source: bar speeds and file retry pauses.
class Random {
 public:
  explicit Random(std::uint32_t seed = 0) : engine_(seed) {}
  void Seed(std::uint32_t seed) { engine_.seed(seed); }
  // Uniform in 0 .. n-1; n must be at least 1.
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }

 private:
  std::mt19937 engine_;
};

// The process-wide instance, seeded once by start-up. Tests may re-seed it.
Random& ProcessRandom();

}  // namespace zelt::os

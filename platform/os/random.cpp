// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/random.h"

namespace zelt::os {

Random& ProcessRandom() {
  static Random random;
  return random;
}

}  // namespace zelt::os

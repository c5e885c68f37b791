#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Зельтавир developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test (the end-to-end ones under
# Xvfb); then builds and tests the plain C++ core alone, without Qt.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
# Everything, windows and end-to-end tests included.
cmake --preset test
cmake --build --preset test
ctest --preset test
# The core alone, configured without Qt: proof that it needs none.
cmake --preset core
cmake --build --preset core
ctest --preset core

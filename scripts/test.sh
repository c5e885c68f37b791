#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Зельтавир developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test (the end-to-end ones under
# Xvfb); then builds and tests the plain C++ core alone, without Qt; then the
# core as a Windows program, cross-built with mingw-w64, its tests under Wine.
# Says how long each stage took.
set -euo pipefail
cd "$(dirname "$0")/.."

stage() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  echo "== $name: $((SECONDS - start)) s"
}

stage "install" scripts/install-deps.sh
# Everything, windows and end-to-end tests included.
stage "configure test" cmake --preset test
stage "build test" cmake --build --preset test
stage "ctest test" ctest --preset test
# The core alone, configured without Qt: proof that it needs none.
stage "configure core" cmake --preset core
stage "build core" cmake --build --preset core
stage "ctest core" ctest --preset core
# The core for Windows; the first test makes the Wine prefix (wineboot -i).
stage "configure windows-core" cmake --preset windows-core
stage "build windows-core" cmake --build --preset windows-core
stage "ctest windows-core" ctest --preset windows-core
echo "== all stages: $SECONDS s"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Зельтавир developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the game for release and packs it: a
# Debian package and a portable .tar.gz, in build/package (or BUILD_DIR).
# Usage: scripts/package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build/package}"

scripts/install-deps.sh
cmake --preset package -B "$BUILD_DIR"
cmake --build "$BUILD_DIR" --target zeltavir
cd "$BUILD_DIR"
cpack

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Зельтавир developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every C++ source of the project is formatted as .clang-format says.
# Usage: check_format.sh SOURCE_DIR CLANG_FORMAT
set -euo pipefail
cd "$1"
tool="${2:-}"
if [ -z "$tool" ] || ! command -v "$tool" >/dev/null 2>&1; then
  echo "clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
mapfile -d '' files < <(find app bench data fuzz game platform settings tests tools util \
  \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null | sort -z)
"$tool" --dry-run --Werror "${files[@]}"
echo "${#files[@]} files formatted as .clang-format says ($("$tool" --version))"

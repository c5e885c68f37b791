#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Зельтавир developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the screenshots for the README and the metainfo under a private X
# server: the splash, a game in play (the red bar stopped, the blue one still
# growing) and a verdict. Run by hand when the windows change; commit what it
# writes. The speeds are random, so each run shows another game.
# Usage: tools/make_screenshots.sh EXECUTABLE [OUT_DIR]   (OUT_DIR: dist/screenshots)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../tests/e2e/lib.sh"

out="${2:-$here/../dist/screenshots}"
e2e_init "$1" "$(mktemp -d "${TMPDIR:-/tmp}/zelt-shots.XXXXXX")"
e2e_use_russian_keyboard
e2e_start_app
HISTORY="$E2E_DIR/История.txt"

splash="$(e2e_window '^Form1$' 30)"
sleep 0.5
e2e_shot splash "$splash"

game="$(e2e_answer_name 'Сокол')"
e2e_key "$game" F2
sleep 3
e2e_click "$game" 300 300 1
sleep 1
e2e_shot game "$game"
e2e_click "$game" 300 300 3
e2e_wait_line "$HISTORY" '^   (Победа!|Поражение!)' 5 >/dev/null
sleep 0.4
e2e_shot verdict "$game"
e2e_key "$game" alt+F4
e2e_wait_exit 30

# A palette keeps the files small; no dithering, so flat areas stay flat.
mkdir -p "$out"
for name in splash game verdict; do
  e2e_convert "$E2E_SHOTS/$name.png" -strip -dither None -colors 64 "PNG8:$out/$name.png"
  e2e_log "$out/$name.png: $(identify -format '%wx%h' "$out/$name.png"), $(stat -c %s "$out/$name.png") bytes"
done
rm -rf "$E2E_SHOTS"

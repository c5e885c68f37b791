#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Зельтавир developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The hidden author window with real X keys under a Russian layout: the chord
# and the fourteen steps typed while a game runs open it (letters go by their
# place on the keyboard, digits from the main row or the keypad), the game
# goes on meanwhile, Esc alone leaves it open, Shift+Esc closes it, the steps
# without the chord do nothing, and its button closes it too.
# Usage: author_e2e.sh EXECUTABLE SHOTS_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"

SOURCE_DIR="$(cd "$(dirname "$0")/../.." && pwd)"
KEYS="$(grep -o 'kAuthorKeys = "[A-Z0-9]*"' "$SOURCE_DIR/util/author_window.h" | cut -d'"' -f2)"
[ "${#KEYS}" -eq 15 ] || { echo "cannot read the key sequence from util/author_window.h"; exit 1; }
AUTHOR_TITLE='^Ефим Полосин$'

# X keycodes (evdev) of the letters and main-row digits: the same keys give
# Cyrillic letters under the Russian layout.
declare -A KEYCODE=(
  [Q]=24 [W]=25 [E]=26 [R]=27 [T]=28 [Y]=29 [U]=30 [I]=31 [O]=32 [P]=33
  [A]=38 [S]=39 [D]=40 [F]=41 [G]=42 [H]=43 [J]=44 [K]=45 [L]=46
  [Z]=52 [X]=53 [C]=54 [V]=55 [B]=56 [N]=57 [M]=58
  [1]=10 [2]=11 [3]=12 [4]=13 [5]=14 [6]=15 [7]=16 [8]=17 [9]=18 [0]=19
)

# hold KEY...: down together long enough for the 10 ms poll, then up.
hold() {
  xdotool keydown "$@"
  sleep 0.05
  local i
  for ((i = $#; i >= 1; i--)); do xdotool keyup "${!i}"; done
  sleep 0.03
}

# steps KEYPAD: steps 1..14 one key at a time; digits from the keypad when
# KEYPAD is 1 (xdotool switches Num Lock on for them).
steps() {
  local k c
  for ((k = 1; k < 15; k++)); do
    c="${KEYS:k:1}"
    if [[ "$c" == [0-9] && "$1" == 1 ]]; then hold "KP_$c"; else hold "${KEYCODE[$c]}"; fi
  done
}

chord() { hold shift "${KEYCODE[${KEYS:0:1}]}"; }

# bar_pixels WIN: pure blue and red pixels of the window as the screen shows it.
bar_pixels() {
  e2e_shot bars "$1" >/dev/null 2>&1
  local region="$(e2e_geometry "$1" | awk '{ print $3 "x" $4 "+0+0" }')"
  echo $(( $(e2e_count_color "$E2E_SHOTS/bars.png" "$region" 0000FF) + \
           $(e2e_count_color "$E2E_SHOTS/bars.png" "$region" FF0000) ))
}

author_open() { [ -n "$(xdotool search --all --onlyvisible --pid "$E2E_APP_PID" --name "$AUTHOR_TITLE" 2>/dev/null || true)" ]; }

e2e_init "$1" "$2"
e2e_use_russian_keyboard
e2e_start_app
HISTORY="$E2E_DIR/История.txt"

game="$(e2e_answer_name 'Ёж')"

# A game runs while the sequence is typed into its window.
e2e_key "$game" F2
sleep 0.2
e2e_focus "$game"
chord
steps 0
author="$(e2e_window "$AUTHOR_TITLE" 5)"
before="$(bar_pixels "$game")"
read -r x y w h <<<"$(e2e_geometry "$author")"
[ "$w $h" = "400 256" ] || e2e_fail "author window is ${w}x${h}, not 400x256"
[ "$x $y" = "440 384" ] || e2e_fail "author window at $x,$y, not centred at 440,384"
e2e_shot author "$author"
sleep 0.5
after="$(bar_pixels "$game")"
e2e_log "bar pixels while the author window is open: $before, then $after"
[ "$after" -gt "$before" ] || e2e_fail "the game stood still while the author window was open"

# Esc alone leaves the window open; Shift+Esc closes it.
e2e_focus "$author"
hold Escape
sleep 0.3
author_open || e2e_fail "Esc alone closed the author window"
hold shift Escape
e2e_window_gone "$author" 5
e2e_window '^Зельтавир$' 2 >/dev/null

# The steps alone, without the chord, open nothing.
e2e_focus "$game"
steps 0
sleep 0.5
author_open && e2e_fail "the steps without the chord opened the author window"

# Again with keypad digits; the button closes it.
chord
steps 1
author="$(e2e_window "$AUTHOR_TITLE" 5)"
sleep 0.2
e2e_click "$author" 97 233 1
e2e_window_gone "$author" 5

# The game is still there and playable: stop both bars, get a verdict.
e2e_click "$game" 300 300 1
e2e_click "$game" 300 300 3
e2e_wait_line "$HISTORY" '^   (Победа!|Поражение! )' 5 >/dev/null
e2e_key "$game" alt+F4
e2e_wait_exit 30
[ "$E2E_APP_RC" -eq 0 ] || e2e_fail "exit code $E2E_APP_RC"
e2e_log "passed"

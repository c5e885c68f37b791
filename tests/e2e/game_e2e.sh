#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Зельтавир developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole program under a private X server: splash, the name question, a
# game stopped with both mouse buttons, Alt+F4 and the fade, exit code 0, and
# the two files it leaves beside itself.
# Usage: game_e2e.sh EXECUTABLE SHOTS_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_init "$1" "$2"
e2e_use_russian_keyboard
e2e_start_app
SETTINGS="$E2E_DIR/Программа.ini"
HISTORY="$E2E_DIR/История.txt"

# Splash: about three seconds, then the game window and the name question.
splash="$(e2e_window '^Form1$' 30)"
read -r _ _ w h <<<"$(e2e_geometry "$splash")"
[ "$w $h" = "400 300" ] || e2e_fail "splash is ${w}x${h}, not 400x300"
shown_ms=$(date +%s%3N)
sleep 0.5
e2e_shot splash "$splash"
dialog="$(e2e_window '^Ввод имени$' 30)"
splash_ms=$(( $(date +%s%3N) - shown_ms ))
e2e_log "splash stood for about ${splash_ms} ms"
[ "$splash_ms" -ge 2000 ] || e2e_fail "the splash went after ${splash_ms} ms"
e2e_window_gone "$splash" 5
game="$(e2e_window '^Зельтавир$' 5)"
read -r _ _ w h <<<"$(e2e_geometry "$game")"
[ "$w" -eq 900 ] || e2e_fail "game window is $w wide, not 900"

# The history log exists, empty, before the player has a name.
[ -f "$HISTORY" ] || e2e_fail "no history log before the name"
[ ! -s "$HISTORY" ] || e2e_fail "history log not empty before the name"

# The nine settings lines, CR LF, code page 1251.
expected_settings=$'[Программа: Зельтавир]\r\n\r\n[Настройки пользователя программы]\r\ndlinax=600\r\ndlinay=500\r\np0=0|100\r\np1=200|0\r\npolosa0=500|0|20\r\npolosa1=0|450|20\r\n'
[ "$(e2e_file_text "$SETTINGS"; echo .)" = "${expected_settings}." ] || e2e_fail "settings file: $(e2e_file_text "$SETTINGS" | od -c | head -20)"

# The mask capitalises the first letter and lowers the rest.
e2e_type "$dialog" 'сОКОЛ'
sleep 0.3
e2e_shot name-dialog
e2e_key "$dialog" Return
entry="$(e2e_wait_line "$HISTORY" '^Сокол :> [0-9]{2}\.[0-9]{2}\.[0-9]{4} [0-9]{2}.[0-9]{2}.[0-9]{2}$' 10)"
e2e_log "player entry: $entry"
e2e_window_gone "$dialog" 5
sleep 0.4
e2e_shot idle "$game"

# A game: F2, let the bars grow, stop red (left) and blue (right) on the field.
e2e_key "$game" F2
sleep 2
e2e_shot playing "$game"
e2e_click "$game" 300 300 1
e2e_click "$game" 300 300 3
verdict="$(e2e_wait_line "$HISTORY" '^   (Победа!|Поражение! dd\[0\]=-?[0-9]+; dd\[1\]=-?[0-9]+)$' 5)"
e2e_log "verdict entry: $verdict"
sleep 0.4
e2e_shot verdict "$game"
[ "$(e2e_file_text "$HISTORY" | grep -c '')" -eq 2 ] || e2e_fail "history log: $(e2e_file_text "$HISTORY")"

# Alt+F4: the game window goes, the splash comes back and fades, the program
# ends with 0.
e2e_key "$game" alt+F4
e2e_window_gone "$game" 5
splash="$(e2e_window '^Form1$' 5)"
# The closing notice blinks from 500 ms on: catch it while it shows.
for _ in $(seq 1 20); do
  e2e_shot fade "$splash"
  [ "$(e2e_count_color "$E2E_SHOTS/fade.png" 384x37+8+160 0000FF)" -gt 50 ] && break
  sleep 0.05
done
e2e_wait_exit 30
[ "$E2E_APP_RC" -eq 0 ] || e2e_fail "exit code $E2E_APP_RC"

# Nothing is written on the way out.
[ "$(e2e_file_text "$HISTORY" | grep -c '')" -eq 2 ] || e2e_fail "history log changed at the end"
e2e_log "passed"

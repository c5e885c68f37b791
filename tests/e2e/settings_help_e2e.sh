#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Зельтавир developers
# SPDX-License-Identifier: GPL-3.0-or-later
# F5 and F1 with real keys and mouse: new parameters typed into the settings
# dialog and taken with Enter (its default button "OK") reach the settings
# file, the history log and the game window's size at once; the help window
# opens and its button closes it.
# Usage: settings_help_e2e.sh EXECUTABLE SHOTS_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_init "$1" "$2"
e2e_use_russian_keyboard
e2e_start_app
SETTINGS="$E2E_DIR/Программа.ini"
HISTORY="$E2E_DIR/История.txt"

# expect_size WIN W H WHAT
expect_size() {
  local w h
  read -r _ _ w h <<<"$(e2e_geometry "$1")"
  [ "$w $h" = "$2 $3" ] || e2e_fail "$4 is ${w}x${h}, not ${2}x${3}"
}

game="$(e2e_answer_name 'Сокол')"
read -r _ _ game_w game_h <<<"$(e2e_geometry "$game")"
[ "$game_w" -eq 900 ] || e2e_fail "game window is $game_w wide, not 900"
menu_h=$((game_h - 500))  # the menu bar sits above the 500-pixel field

# F5: the dialog shows the values in use.
e2e_key "$game" F5
form3="$(e2e_window '^Параметры игры \(настройки игры\)$' 5)"
expect_size "$form3" 283 220 "settings dialog"
sleep 0.3
e2e_shot settings-dialog "$form3"

# Edit1 (136, 8): field width; Tab selects the next edit's whole text.
e2e_click "$form3" 152 18 1
e2e_key "$form3" End shift+Home
e2e_type "$form3" '400'
e2e_key "$form3" Tab
e2e_type "$form3" '300'
e2e_key "$form3" Tab Tab Tab Tab
e2e_type "$form3" '30'
sleep 0.2
e2e_shot settings-typed "$form3"
e2e_key "$form3" Return
e2e_window_gone "$form3" 5

# Limited: the blue road within 400 - 30 - 4, the red road within 300 - 20 - 4.
entry="$(e2e_wait_line "$HISTORY" '^   Параметры: ' 5)"
expected_entry='   Параметры: dlinax = 400; dlinay = 300; p0 = (0; 100); p1 = (200; 0); polosa0 = (366; 0; 30); polosa1 = (0; 276; 20)'
[ "$entry" = "$expected_entry" ] || e2e_fail "parameters entry: '$entry'"
expected_settings=$'[Программа: Зельтавир]\r\n\r\n[Настройки пользователя программы]\r\ndlinax=400\r\ndlinay=300\r\np0=0|100\r\np1=200|0\r\npolosa0=366|0|30\r\npolosa1=0|276|20\r\n'
[ "$(e2e_file_text "$SETTINGS"; echo .)" = "${expected_settings}." ] || e2e_fail "settings file: $(e2e_file_text "$SETTINGS" | od -c | head -20)"
[ "$(e2e_file_text "$HISTORY" | grep -c '')" -eq 2 ] || e2e_fail "history log: $(e2e_file_text "$HISTORY")"

# The game window takes the new field at once: 250 <= 400, so 400 + 300 wide.
sleep 0.3
expect_size "$game" 700 $((300 + menu_h)) "game window after the dialog"
e2e_shot game-after-settings "$game"

# F1: the help window; its button closes it.
e2e_key "$game" F1
form4="$(e2e_window '^Справка по программе "Зельтавир"$' 5)"
expect_size "$form4" 500 399 "help window"
sleep 0.3
e2e_shot help "$form4"
# The hint of "Понятно!" while the mouse rests on it.
xdotool mousemove --window "$form4" 48 380
sleep 1.5
e2e_shot help-hint
e2e_click "$form4" 48 380 1
e2e_window_gone "$form4" 5

# Nothing more is logged by either window; the program still ends cleanly.
e2e_key "$game" alt+F4
e2e_window_gone "$game" 5
e2e_wait_exit 30
[ "$E2E_APP_RC" -eq 0 ] || e2e_fail "exit code $E2E_APP_RC"
[ "$(e2e_file_text "$HISTORY" | grep -c '')" -eq 2 ] || e2e_fail "history log changed: $(e2e_file_text "$HISTORY")"
e2e_log "passed"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Зельтавир developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The program started on settings files and logs that no run of it would
# write: each case starts it, plays one game, closes it, and checks the exit
# code 0, a quiet sanitizer and what the files hold afterwards.
# Usage: hostile_files_e2e.sh EXECUTABLE SHOTS_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_init "$1" "$2"

NINE_HEAD=$'[Программа: Зельтавир]\r\n\r\n[Настройки пользователя программы]\r\n'
DEFAULT_KEYS=$'dlinax=600\r\ndlinay=500\r\np0=0|100\r\np1=200|0\r\npolosa0=500|0|20\r\npolosa1=0|450|20\r\n'
MIN=-2147483648
MAX=2147483647

# write_cp1251 FILE TEXT: the UTF-8 text as code page 1251 bytes.
write_cp1251() { printf '%s' "$2" | iconv -f UTF-8 -t CP1251 >"$1"; }

# expect_settings TEXT: the settings file holds exactly these lines.
expect_settings() {
  local got
  got="$(e2e_file_text "$E2E_DIR/Программа.ini"; echo .)"
  [ "$got" = "$1." ] || e2e_fail "settings file holds: $(e2e_file_text "$E2E_DIR/Программа.ini" | head -c 400 | od -c | head -20)"
}

# expect_client_width W: the game window's width.
expect_width() {
  local w
  read -r _ _ w _ <<<"$(e2e_geometry "$GAME")"
  [ "$w" -eq "$1" ] || e2e_fail "game window is $w wide, not $1"
}

# play [LOGGED]: the name question answered empty, a game stopped with both
# buttons on a point of the field that is on the screen, then Alt+F4 and the
# fade. LOGGED=no when the log cannot be written.
play() {
  local logged="${1:-yes}" dialog x y w h
  dialog="$(e2e_window '^Ввод имени$' 30)"
  e2e_key "$dialog" Return
  e2e_window_gone "$dialog" 5
  GAME="$(e2e_window '^Зельтавир$' 5)"
  if [ "$logged" = yes ]; then
    e2e_wait_line "$E2E_DIR/История.txt" '^Игрок :> ' 5 >/dev/null
  fi
  e2e_key "$GAME" F2
  sleep 1
  # The field starts at the client's top-left; a field larger than the screen
  # hangs over its edges, so aim at a point that is on both.
  read -r x y w h <<<"$(e2e_geometry "$GAME")"
  local sx=$(( x > 0 ? x + 100 : 100 )) sy=$(( y > 0 ? y + 100 : 100 ))
  e2e_click "$GAME" $((sx - x)) $((sy - y)) 1
  e2e_click "$GAME" $((sx - x)) $((sy - y)) 3
  if [ "$logged" = yes ]; then
    e2e_wait_line "$E2E_DIR/История.txt" '^   (Победа!|Поражение! dd\[0\]=-?[0-9]+; dd\[1\]=-?[0-9]+)$' 5 >/dev/null
  else
    sleep 0.5
  fi
  e2e_shot "$CASE" "$GAME"
}

finish() {
  e2e_key "$GAME" alt+F4
  e2e_wait_exit 30
  [ "$E2E_APP_RC" -eq 0 ] || e2e_fail "$CASE: exit code $E2E_APP_RC"
  e2e_sanitizers_quiet
  e2e_log "$CASE: passed"
}

start_case() {
  CASE="$1"
  e2e_log "--- $CASE"
  e2e_prepare_app "$CASE"
}

# Every field at an end of the 32-bit range: the field is clamped for drawing
# (4096 x 4096 at most), the values stay as read and are written back so.
start_case int32-extremes
printf 'dlinax=%s\r\ndlinay=%s\r\np0=%s|%s\r\np1=%s|%s\r\npolosa0=%s|%s|%s\r\npolosa1=%s|%s|%s\r\n' \
  $MAX $MAX $MIN $MAX $MAX $MIN $MIN $MAX $MIN $MAX $MIN $MAX >"$E2E_DIR/Программа.ini"
e2e_launch_app
play
expect_width 4396
expect_settings "${NINE_HEAD}dlinax=$MAX"$'\r\n'"dlinay=$MAX"$'\r\n'"p0=$MIN|$MAX"$'\r\n'"p1=$MAX|$MIN"$'\r\n'"polosa0=$MIN|$MAX|$MIN"$'\r\n'"polosa1=$MAX|$MIN|$MAX"$'\r\n'
finish

# A NUL ends what is read of its chunk: the keys after it are absent.
start_case nul-bytes
printf 'dlinax=700\r\n\0dlinay=400\r\np0=0|50\r\n' >"$E2E_DIR/Программа.ini"
e2e_launch_app
play
expect_width 1000
expect_settings "${NINE_HEAD}${DEFAULT_KEYS/dlinax=600/dlinax=700}"
finish

# Lone CRs and lone LFs end lines as CR LF does; the file is written with CR LF.
start_case cr-only
printf 'dlinax=700\rp0=0|50\r' >"$E2E_DIR/Программа.ini"
e2e_launch_app
play
expect_width 1000
keys="${DEFAULT_KEYS/dlinax=600/dlinax=700}"
expect_settings "${NINE_HEAD}${keys/p0=0|100/p0=0|50}"
finish

start_case lf-only
printf 'dlinay=400\ndlinax=500\n' >"$E2E_DIR/Программа.ini"
e2e_launch_app
play
expect_width 800
keys="${DEFAULT_KEYS/dlinay=500/dlinay=400}"
expect_settings "${NINE_HEAD}${keys/dlinax=600/dlinax=500}"
finish

# Bytes of every value, without a key: the defaults.
start_case binary-garbage
printf -v every_byte '\\%03o' {1..255}
for _ in 1 2 3 4; do printf "$every_byte"; done >"$E2E_DIR/Программа.ini"
e2e_launch_app
play
expect_width 900
expect_settings "${NINE_HEAD}${DEFAULT_KEYS}"
finish

# A number beyond 64 bits: the error box at start, the window keeps the size
# it was designed with, the value stays in the file.
start_case digits-25
printf 'dlinax=1234567890123456789012345\r\n' >"$E2E_DIR/Программа.ini"
e2e_launch_app
box="$(e2e_window '^Зельтавир$' 30)"
e2e_shot conversion-error "$box"
e2e_key "$box" Return
e2e_window_gone "$box" 5
play
expect_width 862
expect_settings "${NINE_HEAD}${DEFAULT_KEYS/dlinax=600/dlinax=1234567890123456789012345}"
finish

# A folder where the settings file should be: the defaults, the folder stays.
start_case settings-is-a-folder
mkdir "$E2E_DIR/Программа.ini"
e2e_launch_app
play
expect_width 900
[ -d "$E2E_DIR/Программа.ini" ] && [ -z "$(ls -A "$E2E_DIR/Программа.ini")" ] || e2e_fail "the folder was changed"
finish

# A log that can never take a line: each entry is told on standard error, the
# game goes on.
start_case log-to-dev-full
ln -s /dev/full "$E2E_DIR/История.txt"
e2e_launch_app
play no
finish
[ -L "$E2E_DIR/История.txt" ] || e2e_fail "the link was replaced"
[ "$(grep -c '^zeltavir: cannot add a line to ".*История.txt": ' "$E2E_DIR/app.log")" -eq 2 ] ||
  e2e_fail "expected two failed entries on standard error: $(cat "$E2E_DIR/app.log")"

# 100 MB of settings file: what lies past the first mebibyte is not read, and
# the file is normalised to its nine lines.
start_case huge-settings
{
  printf 'dlinax=700\r\n'
  (yes 'a line that no settings file of this program ever held' || true) | head -c 100M
  printf '\r\ndlinay=400\r\n'
} >"$E2E_DIR/Программа.ini"
e2e_launch_app
play
expect_width 1000
expect_settings "${NINE_HEAD}${DEFAULT_KEYS/dlinax=600/dlinax=700}"
finish

e2e_log "passed"

# SPDX-FileCopyrightText: 2026 Зельтавир developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared helpers for the end-to-end tests: a private X server, a fresh copy of
# the program in a temporary folder, its windows found by process id, real
# keys and mouse through xdotool, screenshots, and cleanup on exit.
#
# Use:   source lib.sh; e2e_init "$EXE" "$SHOTS_DIR"; e2e_start_app; ...
# Exits with E2E_SKIP (77, CTest's SKIP_RETURN_CODE) when a tool is missing.
# Texts given to these helpers are UTF-8; the program's files are code page
# 1251 and are read through iconv.

E2E_SKIP=77
E2E_XVFB_PID=""
E2E_APP_PID=""
E2E_APP_RC=""
E2E_TMP=""
E2E_DIR=""
E2E_EXE=""
E2E_SHOTS=""
E2E_KEEP_ON_FAIL=1
# A command run at exit once the program and the X server are gone.
E2E_EXIT_HOOK=""

e2e_log() { printf '[e2e %s] %s\n' "$(date +%T.%N | cut -c1-12)" "$*" >&2; }

e2e_fail() {
  e2e_log "FAIL: $*"
  if [ -n "$E2E_DIR" ] && [ -f "$E2E_DIR/app.log" ]; then
    e2e_log "program output:"
    sed 's/^/    /' "$E2E_DIR/app.log" >&2 || true
  fi
  exit 1
}

e2e_require_tools() {
  local tool
  for tool in Xvfb xdotool import iconv "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
      exit "$E2E_SKIP"
    fi
  done
}

e2e_cleanup() {
  local rc=$?
  if [ -n "$E2E_APP_PID" ] && kill -0 "$E2E_APP_PID" 2>/dev/null; then
    kill "$E2E_APP_PID" 2>/dev/null || true
    sleep 0.3
    kill -9 "$E2E_APP_PID" 2>/dev/null || true
  fi
  if [ -n "$E2E_XVFB_PID" ]; then
    kill "$E2E_XVFB_PID" 2>/dev/null || true
    wait "$E2E_XVFB_PID" 2>/dev/null || true
  fi
  if [ -n "$E2E_EXIT_HOOK" ]; then "$E2E_EXIT_HOOK" || true; fi
  if [ -n "$E2E_TMP" ] && [ -d "$E2E_TMP" ]; then
    if [ "$rc" -ne 0 ] && [ "$rc" -ne "$E2E_SKIP" ] && [ "$E2E_KEEP_ON_FAIL" = 1 ]; then
      e2e_log "left for inspection: $E2E_TMP"
    else
      rm -rf "$E2E_TMP"
    fi
  fi
  return "$rc"
}

# e2e_init EXE SHOTS_DIR: checks the tools, starts Xvfb on a free display
# (the server picks it), and arranges cleanup.
e2e_init() {
  E2E_EXE="$1"
  E2E_SHOTS="$2"
  [ -x "$E2E_EXE" ] || e2e_fail "no executable at $E2E_EXE"
  e2e_require_tools
  mkdir -p "$E2E_SHOTS"
  E2E_TMP="$(mktemp -d "${TMPDIR:-/tmp}/zelt-e2e.XXXXXX")"
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM

  mkdir -m 0700 "$E2E_TMP/xdg"
  export XDG_RUNTIME_DIR="$E2E_TMP/xdg"
  export QT_QPA_PLATFORM=xcb
  unset WAYLAND_DISPLAY
  export LC_ALL=C.UTF-8

  local fdfile="$E2E_TMP/display"
  : >"$fdfile"
  # Its output goes to a file: a server left behind must not hold CTest's pipe.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fdfile" >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  local i
  for i in $(seq 1 100); do
    [ -s "$fdfile" ] && break
    kill -0 "$E2E_XVFB_PID" 2>/dev/null || e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
    sleep 0.05
  done
  [ -s "$fdfile" ] || e2e_fail "Xvfb gave no display number"
  export DISPLAY=":$(tr -d '[:space:]' <"$fdfile")"
  e2e_log "Xvfb on $DISPLAY"
}

# e2e_use_russian_keyboard: typed Cyrillic is exact under a Russian layout;
# function keys and mouse are unaffected.
e2e_use_russian_keyboard() {
  command -v setxkbmap >/dev/null 2>&1 && setxkbmap ru 2>/dev/null || e2e_log "setxkbmap ru unavailable; typing through remapped keys"
}

# e2e_prepare_app [NAME]: copies the program into a fresh folder (its files
# appear beside it) without starting it. Sets E2E_DIR.
e2e_prepare_app() {
  E2E_DIR="$E2E_TMP/${1:-app}"
  mkdir -p "$E2E_DIR"
  cp "$E2E_EXE" "$E2E_DIR/zeltavir"
}

# e2e_launch_app: starts the program prepared in E2E_DIR. Sets E2E_APP_PID.
e2e_launch_app() {
  ( cd "$E2E_DIR" && exec ./zeltavir ) >"$E2E_DIR/app.log" 2>&1 &
  E2E_APP_PID=$!
  e2e_log "program started, pid $E2E_APP_PID, in $E2E_DIR"
}

# e2e_start_app: e2e_prepare_app, then e2e_launch_app.
e2e_start_app() {
  e2e_prepare_app
  e2e_launch_app
}

# e2e_sanitizers_quiet: fails when the program's output holds a sanitizer report.
e2e_sanitizers_quiet() {
  if grep -E -q 'runtime error:|ERROR: (Address|Leak|UndefinedBehavior)Sanitizer' "$E2E_DIR/app.log"; then
    e2e_fail "sanitizer report in the program's output"
  fi
}

# e2e_answer_name NAME: answers the name question (an empty NAME presses OK
# on an empty field, which gives "Игрок"), waits for the player entry and
# prints the id of the game window.
e2e_answer_name() {
  local name="$1" dialog
  dialog="$(e2e_window '^Ввод имени$' 30)"
  [ -n "$name" ] && e2e_type "$dialog" "$name"
  e2e_key "$dialog" Return
  e2e_wait_line "$E2E_DIR/История.txt" "^${name:-Игрок} :> " 10 >/dev/null
  e2e_window_gone "$dialog" 5
  e2e_window '^Зельтавир$' 5
}

# e2e_window NAME_REGEX [TIMEOUT_S]: prints the id of the program's visible
# window whose title matches, waiting for it.
e2e_window() {
  local name="$1" timeout="${2:-20}" win=""
  local end=$((SECONDS + timeout))
  while [ "$SECONDS" -le "$end" ]; do
    kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "program ended while waiting for window '$name'"
    win="$(xdotool search --all --onlyvisible --pid "$E2E_APP_PID" --name "$name" 2>/dev/null | head -1 || true)"
    [ -n "$win" ] && { echo "$win"; return 0; }
    sleep 0.1
  done
  e2e_fail "no visible window '$name' within ${timeout}s"
}

# e2e_window_gone WIN [TIMEOUT_S]: waits until the window is no longer visible.
e2e_window_gone() {
  local win="$1" timeout="${2:-20}"
  local end=$((SECONDS + timeout))
  while [ "$SECONDS" -le "$end" ]; do
    # Listed whole first: grep -q stopping early must not look like "gone".
    grep -qx "$win" <<<"$(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null || true)" || return 0
    sleep 0.1
  done
  e2e_fail "window $win still visible after ${timeout}s"
}

# e2e_geometry WIN: prints "X Y W H".
e2e_geometry() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  echo "$X $Y $WIDTH $HEIGHT"
}

# No window manager runs: focus is given directly.
e2e_focus() { xdotool windowfocus --sync "$1"; }

e2e_key() {
  local win="$1"; shift
  e2e_focus "$win"
  xdotool key --clearmodifiers "$@"
}

e2e_type() {
  local win="$1" text="$2"
  e2e_focus "$win"
  xdotool type --delay 60 "$text"
}

# e2e_click WIN X Y BUTTON (1 left, 2 middle, 3 right), X Y inside the window.
e2e_click() {
  xdotool mousemove --window "$1" "$2" "$3"
  xdotool click "$4"
}

# e2e_shot NAME [WIN]: saves NAME.png into the shots folder, of the window
# (taken from the screen, so modal boxes on top show) or of the whole screen.
e2e_shot() {
  local name="$1" win="${2:-}" out="$E2E_SHOTS/$1.png"
  if [ -n "$win" ]; then
    local x y w h
    read -r x y w h <<<"$(e2e_geometry "$win")"
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$out"
  else
    import -window root "$out"
  fi
  e2e_log "screenshot $out"
}

# e2e_file_text FILE: the code page 1251 file as UTF-8, CR kept.
e2e_file_text() { iconv -f CP1251 -t UTF-8 "$1"; }

# e2e_wait_line FILE EXTENDED_REGEX [TIMEOUT_S]: waits for a line of the file
# (UTF-8 pattern) and prints it.
e2e_wait_line() {
  local file="$1" pattern="$2" timeout="${3:-10}" line
  local end=$((SECONDS + timeout))
  while [ "$SECONDS" -le "$end" ]; do
    if [ -f "$file" ]; then
      line="$(e2e_file_text "$file" | tr -d '\r' | grep -E -- "$pattern" | tail -1 || true)"
      [ -n "$line" ] && { printf '%s\n' "$line"; return 0; }
    fi
    sleep 0.1
  done
  e2e_fail "no line matching '$pattern' in $file within ${timeout}s"
}

# e2e_wait_exit [TIMEOUT_S]: waits for the program to end; sets E2E_APP_RC.
e2e_wait_exit() {
  local timeout="${1:-20}"
  local end=$((SECONDS + timeout))
  while kill -0 "$E2E_APP_PID" 2>/dev/null; do
    [ "$SECONDS" -le "$end" ] || e2e_fail "program still running after ${timeout}s"
    # A zombie counts as ended.
    [ "$(awk '{print $3}' "/proc/$E2E_APP_PID/stat" 2>/dev/null)" = Z ] && break
    sleep 0.05
  done
  E2E_APP_RC=0
  wait "$E2E_APP_PID" || E2E_APP_RC=$?
  E2E_APP_PID=""
}

# e2e_cpu_percent SECONDS: the program's CPU use over that many seconds, in
# percent of one core (user + system time from /proc).
e2e_cpu_percent() {
  local seconds="$1" hz t0 t1
  hz="$(getconf CLK_TCK)"
  t0="$(awk '{print $14 + $15}' "/proc/$E2E_APP_PID/stat")"
  sleep "$seconds"
  t1="$(awk '{print $14 + $15}' "/proc/$E2E_APP_PID/stat")"
  awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f\n", (b - a) * 100 / hz / s }'
}

# ImageMagick's convert (another program of that name may come first on the PATH).
e2e_convert() {
  if [ -x /usr/bin/convert ]; then /usr/bin/convert "$@"; else magick "$@"; fi
}

# e2e_count_color PNG WxH+X+Y RRGGBB: how many pixels of exactly that colour
# the region holds.
e2e_count_color() {
  e2e_convert "$1" -crop "$2" +repage -format %c histogram:info:- |
    awk -v c="#$3" 'toupper($0) ~ toupper(c) { sub(":", "", $1); n += $1 } END { print n + 0 }'
}

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Зельтавир developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The program beside the least Qt Widgets program (bench/minimal_qt.cpp), both
# under one private Xvfb, runs alternating, and the ratios of the two:
#   - exec -> first window mapped (for the program: the splash), median of
#     PAIRS pairs, the order of each pair alternating;
#   - peak RSS of a whole run (/usr/bin/time -v), the least program running
#     for the same wall time as the program's run before it; for the program
#     also the peak up to the help window (VmHWM), after splash, name, idle
#     screen and a game; and both peaks as /proc reads them while running
#     (VmHWM: the program's with the help window open, the least program's
#     once it idles), which the figure at exit may fall short of;
#   - CPU (schedstat of every thread) and voluntary context switches (every
#     thread's status) over windows of SECONDS: the splash (2 s, it lasts 3),
#     the name dialog, the idle game window, a game, the help window;
#   - threads while playing, and how many of them are Qt's pooled threads;
#   - bytes of the _NET_WM_ICON property of each window;
#   - tick pacing while playing, from a uprobe on TForm2::Timer1Timer (needs
#     root and perf; skipped otherwise).
# Run by hand on a quiet machine, best on a Release build:
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZELT_BENCHMARKS=ON
#   cmake --build build/release && bench/side_by_side.sh build/release/app/zeltavir
# Options: -n PAIRS (30), -r RUNS (3), -w SECONDS (10), -b DIR: where
# zelt_bench_minimal and zelt_bench_xprobe are (default: bench/ of the build
# that holds the program), so an older program can be measured with today's
# tools. Needs Xvfb, xdotool, ImageMagick's import, iconv, /usr/bin/time
# (package time); perf (linux-perf) for the tick pacing.
set -euo pipefail
source "$(dirname "$0")/../tests/e2e/lib.sh"

PAIRS=30
RUNS=3
WINDOW=10
TOOLS=""
while getopts "n:r:w:b:" opt; do
  case "$opt" in
    n) PAIRS="$OPTARG" ;;
    r) RUNS="$OPTARG" ;;
    w) WINDOW="$OPTARG" ;;
    b) TOOLS="$OPTARG" ;;
    *) echo "usage: $0 [-n PAIRS] [-r RUNS] [-w SECONDS] [-b TOOLS_DIR] PROGRAM" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || { echo "usage: $0 [-n PAIRS] [-r RUNS] [-w SECONDS] [-b TOOLS_DIR] PROGRAM" >&2; exit 2; }
GAME_EXE="$(realpath "$1")"
[ -n "$TOOLS" ] || TOOLS="$(dirname "$GAME_EXE")/../bench"
MINIMAL="$(realpath "$TOOLS/zelt_bench_minimal")"
XPROBE="$(realpath "$TOOLS/zelt_bench_xprobe")"
for tool in "$MINIMAL" "$XPROBE" /usr/bin/time; do
  [ -x "$tool" ] || { echo "missing $tool (build with -DZELT_BENCHMARKS=ON; /usr/bin/time is package time)"; exit 1; }
done

E2E_KEEP_ON_FAIL=0
e2e_init "$GAME_EXE" "${TMPDIR:-/tmp}/zelt-side-by-side-shots"
WORK="$E2E_TMP/bench"
mkdir -p "$WORK"
E2E_DIR="$E2E_TMP/app"
mkdir -p "$E2E_DIR"
cp "$GAME_EXE" "$E2E_DIR/zeltavir"
MIN_PID=""
for figures in game-start min-start game-rss game-rss-play game-hwm min-hwm min-rss game-wall game-icon min-icon min-idle game-ticks \
  game-splash game-dialog game-idle game-playing game-help; do
  : >"$WORK/$figures"
done

PROBE=""
# By address: perf probe does not take this mangled name.
TICK_AT="$(nm "$E2E_DIR/zeltavir" 2>/dev/null | awk '$3 == "_ZN4zelt6TForm211Timer1TimerEv" { print "0x" $1 }')"
if [ "$(id -u)" -eq 0 ] && command -v perf >/dev/null 2>&1 && [ -n "$TICK_AT" ] &&
  perf probe -q -x "$E2E_DIR/zeltavir" -a "zeltbench:tick=$TICK_AT" 2>"$WORK/probe.log"; then
  PROBE="zeltbench:tick"
else
  e2e_log "tick pacing skipped: needs root, perf and a uprobe on TForm2::Timer1Timer"
fi

bench_cleanup() {
  local rc=$?
  [ -n "$PROBE" ] && perf probe -q -d 'zeltbench:*' >/dev/null 2>&1 || true
  [ -n "$MIN_PID" ] && kill "$MIN_PID" 2>/dev/null || true
  e2e_cleanup
  return "$rc"
}
trap bench_cleanup EXIT

now_us() { local t="$EPOCHREALTIME"; echo "${t/./}"; }

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# sample PID: nanoseconds on a CPU, voluntary context switches, threads and
# Qt's pooled threads, summed over the threads alive now.
sample() {
  local task="/proc/$1/task"
  local cpu switches threads pooled
  cpu="$(cat "$task"/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }')"
  switches="$(cat "$task"/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }')"
  threads="$(cat "$task"/*/comm 2>/dev/null | wc -l)"
  pooled="$(cat "$task"/*/comm 2>/dev/null | grep -c 'Thread (pooled)' || true)"
  echo "$cpu $switches $threads $pooled"
}

# measure PID SECONDS: "cpu_percent wakeups_per_second threads pooled".
measure() {
  local pid="$1" seconds="$2" a b t0 t1
  read -r -a a <<<"$(sample "$pid")"
  t0="$(now_us)"
  sleep "$seconds"
  read -r -a b <<<"$(sample "$pid")"
  t1="$(now_us)"
  awk -v c0="${a[0]}" -v c1="${b[0]}" -v s0="${a[1]}" -v s1="${b[1]}" -v t0="$t0" -v t1="$t1" \
    -v n="${b[2]}" -v p="${b[3]}" \
    'BEGIN { us = t1 - t0; printf "%.2f %.1f %d %d\n", (c1 - c0) / 10 / us, (s1 - s0) * 1e6 / us, n, p }'
}

# start_until_mapped EXE [ARG]: milliseconds from exec to the first window
# mapped; the program is ended afterwards.
start_until_mapped() {
  local exe="$1" arg="${2:-}" pid t0 t1 line
  coproc PROBE_MAP { exec "$XPROBE" map; }
  read -r line <&"${PROBE_MAP[0]}"
  [ "$line" = ready ] || e2e_fail "xprobe did not start"
  (
    cd "$(dirname "$exe")"
    echo "$(now_us)" >"$WORK/exec-time"
    if [ -n "$arg" ]; then exec "$exe" "$arg"; else exec "$exe"; fi
  ) >/dev/null 2>&1 &
  pid=$!
  read -r -t 20 t1 _ <&"${PROBE_MAP[0]}" || e2e_fail "no window mapped within 20 s"
  wait "$PROBE_MAP_PID" 2>/dev/null || true
  t0="$(cat "$WORK/exec-time")"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f\n", (b - a) / 1000 }'
}

icon_bytes() { "$XPROBE" icon "$1"; }

# hwm PID: its peak RSS so far in MB, as /proc reads it now. The figure
# /usr/bin/time gives at exit can come out lower on kernels that count RSS
# per CPU: the peak is recorded from counts not yet summed, so it may fall
# short of a peak that /proc, which sums them, showed while it lasted.
hwm() { awk '/^VmHWM/ { printf "%.1f\n", $2 / 1024 }' "/proc/$1/status"; }

# ticks PID SECONDS: the intervals between ticks of the game window, in ms.
ticks() {
  perf record -q -e "$PROBE" -p "$1" -o "$WORK/ticks.data" -- sleep "$2" >/dev/null 2>&1 || return 0
  perf script -i "$WORK/ticks.data" -F time 2>/dev/null | tr -d ' :' |
    awk 'NR > 1 { printf "%.3f\n", ($1 - last) * 1000 } { last = $1 }'
}

# child_of PID WHAT: the process /usr/bin/time started as PID runs, once it is there.
child_of() {
  local child=""
  for _ in $(seq 1 200); do
    child="$(pgrep -P "$1" || true)"
    [ -n "$child" ] && { echo "$child"; return 0; }
    sleep 0.01
  done
  e2e_fail "$2 did not start"
}

# One whole run of the program: splash, name dialog, idle, a game, the help
# window, the end with the fade. Appends to the figures files.
run_game() {
  local run="$1" time_pid pid t0 splash dialog game help line
  rm -f "$WORK/time.txt"
  t0="$(now_us)"
  ( cd "$E2E_DIR" && exec /usr/bin/time -v -o "$WORK/time.txt" ./zeltavir ) >"$E2E_DIR/app.log" 2>&1 &
  time_pid=$!
  pid="$(child_of "$time_pid" "the program")"
  E2E_APP_PID="$pid"

  splash="$(e2e_window '^Form1$' 10)"
  sleep 0.3
  echo "$(measure "$pid" 2)" >>"$WORK/game-splash"
  icon_bytes "$splash" >>"$WORK/game-icon"

  dialog="$(e2e_window '^Ввод имени$' 10)"
  sleep 0.5
  echo "$(measure "$pid" "$WINDOW")" >>"$WORK/game-dialog"
  game="$(e2e_answer_name '')"
  icon_bytes "$game" >>"$WORK/game-icon"

  sleep 1
  echo "$(measure "$pid" "$WINDOW")" >>"$WORK/game-idle"

  e2e_key "$game" F2
  sleep 0.5
  echo "$(measure "$pid" "$WINDOW")" >>"$WORK/game-playing"
  if [ -n "$PROBE" ]; then
    e2e_key "$game" F2
    sleep 0.2
    ticks "$pid" "$WINDOW" >>"$WORK/game-ticks"
  fi

  hwm "$pid" >>"$WORK/game-rss-play"
  e2e_key "$game" F1
  help="$(e2e_window '^Справка по программе' 10)"
  sleep 0.5
  echo "$(measure "$pid" "$WINDOW")" >>"$WORK/game-help"
  hwm "$pid" >>"$WORK/game-hwm"
  e2e_click "$help" 48 380 1
  e2e_window_gone "$help" 10

  e2e_key "$game" alt+F4
  wait "$time_pid" || true
  E2E_APP_PID=""
  echo $(( ($(now_us) - t0) / 1000 )) >>"$WORK/game-wall"
  awk -F': ' '/Maximum resident set size/ { printf "%.1f\n", $2 / 1024 }' "$WORK/time.txt" >>"$WORK/game-rss"
}

# The least program for the wall time of the program's last run.
run_minimal() {
  local wall_ms time_pid pid win
  wall_ms="$(tail -1 "$WORK/game-wall")"
  rm -f "$WORK/time.txt"
  /usr/bin/time -v -o "$WORK/time.txt" "$MINIMAL" "$wall_ms" >/dev/null 2>&1 &
  time_pid=$!
  pid="$(child_of "$time_pid" "the least program")"
  MIN_PID="$pid"
  win="$(xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -1)"
  icon_bytes "$win" >>"$WORK/min-icon"
  sleep 1
  echo "$(measure "$pid" "$WINDOW")" >>"$WORK/min-idle"
  hwm "$pid" >>"$WORK/min-hwm"
  wait "$time_pid" || true
  MIN_PID=""
  awk -F': ' '/Maximum resident set size/ { printf "%.1f\n", $2 / 1024 }' "$WORK/time.txt" >>"$WORK/min-rss"
}

e2e_log "warming up"
start_until_mapped "$E2E_DIR/zeltavir" >/dev/null
start_until_mapped "$MINIMAL" 60000 >/dev/null

e2e_log "start-up: $PAIRS pairs"
for ((i = 0; i < PAIRS; i++)); do
  if ((i % 2 == 0)); then
    start_until_mapped "$E2E_DIR/zeltavir" >>"$WORK/game-start"
    start_until_mapped "$MINIMAL" 60000 >>"$WORK/min-start"
  else
    start_until_mapped "$MINIMAL" 60000 >>"$WORK/min-start"
    start_until_mapped "$E2E_DIR/zeltavir" >>"$WORK/game-start"
  fi
done

for ((i = 1; i <= RUNS; i++)); do
  e2e_log "whole run $i of $RUNS"
  run_game "$i"
  run_minimal
done

# column FILE N: the median of field N over the lines of FILE.
column() { [ -s "$1" ] && awk -v n="$2" '{ print $n }' "$1" | median || echo "-"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2fx\n", a / b }'; }
row() { printf '%-44s %12s %12s %8s\n' "$1" "$2" "${3:-}" "${4:-}"; }

spread() { [ -s "$1" ] && echo "$(sort -g "$1" | head -1) .. $(sort -g "$1" | tail -1)" || echo "-"; }

game_start="$(median <"$WORK/game-start")"
min_start="$(median <"$WORK/min-start")"
game_rss="$(median <"$WORK/game-rss")"
min_rss="$(median <"$WORK/min-rss")"
min_cpu="$(column "$WORK/min-idle" 1)"
min_wake="$(column "$WORK/min-idle" 2)"

echo
echo "$(basename "$GAME_EXE") against the least Qt Widgets program, $(date -u '+%Y-%m-%d %H:%M UTC'), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "start-up: $PAIRS alternating pairs; whole runs: $RUNS each, alternating; windows of ${WINDOW} s (splash 2 s); medians"
row "figure" "program" "least Qt" "ratio"
row "exec -> first window mapped, ms" "$game_start" "$min_start" "$(ratio "$game_start" "$min_start")"
row "  (spread: min .. max)" "$(spread "$WORK/game-start")" "$(spread "$WORK/min-start")"
game_rss_play="$(median <"$WORK/game-rss-play")"
row "peak RSS to the end of a game, MB" "$game_rss_play" "$min_rss" "$(ratio "$game_rss_play" "$min_rss")"
row "peak RSS, whole run (help window too), MB" "$game_rss" "$min_rss" "$(ratio "$game_rss" "$min_rss")"
row "  (spread: min .. max)" "$(spread "$WORK/game-rss")" "$(spread "$WORK/min-rss")"
game_hwm="$(median <"$WORK/game-hwm")"
min_hwm="$(median <"$WORK/min-hwm")"
row "  the same from /proc (VmHWM, help open), MB" "$game_hwm" "$min_hwm" "$(ratio "$game_hwm" "$min_hwm")"
row "  wall time of a whole run, s" "$(median <"$WORK/game-wall" | awk '$1 != "-" { printf "%.1f", $1 / 1000 }')" "same"
for phase in splash dialog idle playing help; do
  case "$phase" in
    splash) label="splash" ;;
    dialog) label="name dialog open" ;;
    idle) label="idle in the game window" ;;
    playing) label="playing" ;;
    help) label="help window open" ;;
  esac
  row "CPU, $label, % of a core" "$(column "$WORK/game-$phase" 1)" "$min_cpu"
  row "wakeups/s, $label" "$(column "$WORK/game-$phase" 2)" "$min_wake"
done
row "threads while playing (Qt pooled)" "$(column "$WORK/game-playing" 3) ($(column "$WORK/game-playing" 4))" \
  "$(column "$WORK/min-idle" 3) ($(column "$WORK/min-idle" 4))"
row "X icon property per window, bytes" "$(median <"$WORK/game-icon")" "$(median <"$WORK/min-icon")"
if [ -s "$WORK/game-ticks" ]; then
  read -r n med p1 p99 lo hi <<<"$(sort -g "$WORK/game-ticks" | awk '{ v[NR] = $1 } END {
    printf "%d %.2f %.2f %.2f %.2f %.2f\n", NR, v[int((NR + 1) / 2)], v[int(NR * 0.01) + 1], v[int(NR * 0.99 + 0.5)], v[1], v[NR] }')"
  row "tick interval playing, ms: median" "$med"
  row "  p1 .. p99 (min .. max), $n ticks" "$p1 .. $p99 ($lo .. $hi)"
fi

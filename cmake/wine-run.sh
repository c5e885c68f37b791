#!/bin/sh
# SPDX-FileCopyrightText: 2026 Зельтавир developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program under Wine for CTest (its CMAKE_CROSSCOMPILING_EMULATOR):
#
#   wine-run.sh PREFIX PROGRAM [ARGUMENT...]
#
# PREFIX is a Wine prefix of the build's own, made with `wineboot -i` on first
# use. Wine's own chatter goes to PREFIX.log; the program's output and exit
# status come through as its own.
#
# Why the detour through files: the Wine server and the system processes it
# starts inherit the output handles of whichever program woke them and linger
# for seconds after it ends, and CTest waits for every holder of its pipe to
# let go. Started here with their output in the log, they hold nothing of
# CTest's; the program writes into files that are copied out when it ends.
set -u
prefix=$1
shift

for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)"; do
  if [ -n "$candidate" ] && [ -x "$candidate" ]; then wine=$candidate; break; fi
done
for candidate in /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver "$(command -v wineserver || true)"; do
  if [ -n "$candidate" ] && [ -x "$candidate" ]; then wineserver=$candidate; break; fi
done
if [ -z "${wine:-}" ] || [ -z "${wineserver:-}" ]; then
  echo "wine-run.sh: Wine is not installed (Debian: apt-get install wine64 wine)" >&2
  exit 127
fi

export WINEPREFIX="$prefix"
export WINELOADER="$wine"
# Errors stay on (they go to the log); the many "not implemented" notes do not.
export WINEDEBUG=fixme-all
# No Mono or Gecko installer questions in a prefix without a display.
export WINEDLLOVERRIDES="mscoree,mshtml="
log="$prefix.log"
mkdir -p "$prefix"

# One test at a time makes the prefix. The server is started first, to stay
# up for 60 s after the last program, so that each test does not start Wine's
# system processes anew; the lock is not theirs to keep.
(
  flock 9
  "$wineserver" -p60 9>&- 2>/dev/null || true
  if [ ! -f "$prefix/.booted" ]; then
    echo "== wineboot -i $(date +%T)"
    "$wine" wineboot -i 9>&- && touch "$prefix/.booted"
    echo "== wineboot done $(date +%T)"
  fi
) 9>"$prefix.lock" >>"$log" 2>&1 </dev/null

out=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
err=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
trap 'rm -f "$out" "$err"' EXIT
trap 'exit 143' TERM INT

"$wine" "$@" >"$out" 2>"$err" </dev/null
status=$?

cat "$out"
# Wine's lines look like "0024:err:channel:function text".
if [ -s "$err" ]; then
  { echo "== $* (status $status)"; grep -E '^[0-9a-f]{4}:(err|fixme|warn|trace):' "$err"; } >>"$log"
  grep -vE '^[0-9a-f]{4}:(err|fixme|warn|trace):' "$err" >&2
fi
exit $status

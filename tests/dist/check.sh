#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Зельтавир developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks of the files installed for the desktop. A validator's remark fails
# the check, so a new warning shows at once.
# Usage: check.sh desktop FILE | metainfo FILE | manual FILE | tree BUILD_DIR DESKTOP_ID
set -euo pipefail

need() {
  command -v "$1" >/dev/null 2>&1 && return 0
  echo "SKIP: $1 is not installed (scripts/install-deps.sh installs it)"
  exit 77
}

# Runs a command, shows what it said, fails when it failed or said anything.
silent() {
  local out rc=0
  out="$("$@" 2>&1)" || rc=$?
  [ -z "$out" ] || printf '%s\n' "$out"
  [ "$rc" -eq 0 ] && [ -z "$out" ]
}

# The staged install's files, relative to the stage, sorted.
files_under() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }

case "$1" in
  desktop)
    need desktop-file-validate
    silent desktop-file-validate "$2"
    ;;
  metainfo)
    need appstreamcli
    # --no-net: the network is closed here, and the URLs are placeholders
    # until the game has a site. --strict: infos fail too.
    appstreamcli validate --no-net --strict --explain "$2"
    ;;
  manual)
    need groff
    LC_ALL=C.UTF-8 silent groff -K utf8 -Tutf8 -man -ww -z "$2"
    ;;
  tree)
    need appstreamcli
    build="$2" id="$3"
    stage="$(mktemp -d "${TMPDIR:-/tmp}/zelt-stage.XXXXXX")"
    trap 'rm -rf "$stage"' EXIT
    expected="$(
      {
        echo usr/bin/zeltavir
        echo "usr/share/applications/$id.desktop"
        for size in 16x16 32x32 48x48 64x64 128x128 256x256; do echo "usr/share/icons/hicolor/$size/apps/$id.png"; done
        echo "usr/share/icons/hicolor/scalable/apps/$id.svg"
        echo usr/share/man/man6/zeltavir.6
        echo "usr/share/metainfo/$id.metainfo.xml"
      } | LC_ALL=C sort
    )"
    # A packager's plain install takes the Game component and nothing else.
    cmake --install "$build" --prefix "$stage/plain/usr" >/dev/null
    cmake --install "$build" --prefix "$stage/game/usr" --component Game >/dev/null
    cmake --install "$build" --prefix "$stage/portable" --component Portable >/dev/null
    status=0
    for tree in plain game; do
      got="$(files_under "$stage/$tree")"
      [ "$got" = "$expected" ] || { echo "install tree ($tree) differs:"; diff <(echo "$expected") <(echo "$got") || true; status=1; }
    done
    got="$(files_under "$stage/portable")"
    [ "$got" = $'LICENSE\nzeltavir' ] || { echo "portable folder holds:"; echo "$got"; status=1; }
    [ -x "$stage/game/usr/bin/zeltavir" ] || { echo "installed program is not executable"; status=1; }
    # The metainfo in place, with the desktop entry and icon it points to.
    appstreamcli validate-tree --no-net --strict --explain "$stage/game" || status=1
    exit "$status"
    ;;
  *)
    echo "usage: $0 desktop|metainfo|manual FILE | tree BUILD_DIR DESKTOP_ID" >&2
    exit 2
    ;;
esac

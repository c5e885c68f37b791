#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Зельтавир developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The game as a player gets it: the Debian package built from this tree and
# installed with dpkg, started from its installed path by an unprivileged
# user whose HOME is a fresh folder, one game played and the program closed.
# Its two files must be in that user's ~/.local/share/zeltavir with the right
# bytes, and nothing beside the installed executable. The package is removed
# at the end.
# Usage: package_e2e.sh SOURCE_DIR PACKAGE_BUILD_DIR SHOTS_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
SRC="$1"
BUILD="$2"
SHOTS="$3"
PLAYER=nobody

# Installing needs root: root itself (as in CI) or sudo without a password.
if [ "$(id -u)" -eq 0 ]; then
  AS_ROOT=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  AS_ROOT=(sudo -n)
else
  echo "SKIP: installing the package needs root or sudo without a password"
  exit "$E2E_SKIP"
fi
for tool in cmake cpack dpkg-deb dpkg-shlibdeps setpriv xprop; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"; exit "$E2E_SKIP"; }
done
if dpkg-query -W -f='${Status}' zeltavir 2>/dev/null | grep -q 'install ok installed'; then
  echo "SKIP: a zeltavir package is installed already, and this test would replace and remove it (dpkg -r zeltavir)"
  exit "$E2E_SKIP"
fi
PLAYER_GROUP="$(id -gn "$PLAYER")"

# The package: a Release build of the program alone, in its own folder.
t0=$SECONDS
rm -f "$BUILD"/zeltavir_*.deb "$BUILD"/zeltavir-*.tar.gz
bash "$SRC/scripts/package.sh" "$BUILD" >"$BUILD.log" 2>&1 || { tail -40 "$BUILD.log"; e2e_fail "packaging failed (log: $BUILD.log)"; }
e2e_log "built and packed in $((SECONDS - t0)) s"
debs=("$BUILD"/zeltavir_*.deb)
archives=("$BUILD"/zeltavir-*.tar.gz)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || e2e_fail "expected one .deb in $BUILD: ${debs[*]}"
[ ${#archives[@]} -eq 1 ] && [ -f "${archives[0]}" ] || e2e_fail "expected one .tar.gz in $BUILD: ${archives[*]}"
DEB="${debs[0]}"

# Declared dependencies: the Qt libraries found by dpkg-shlibdeps, and what
# Qt loads at run time.
depends="$(dpkg-deb -f "$DEB" Depends)"
e2e_log "Depends: $depends"
for need in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins qt6-translations-l10n fonts-liberation; do
  grep -Eq "(^|, )$need( |,|$)" <<<"$depends" || e2e_fail "the package does not depend on $need"
done
[ "$(dpkg-deb -f "$DEB" Section)" = games ] || e2e_fail "section is not games"

# Its files: the Game and Debian components, nothing of the portable folder.
id="$(basename "$(ls "$SRC"/dist/*.desktop)" .desktop)"
expected="$(
  {
    echo usr/bin/zeltavir
    echo "usr/share/applications/$id.desktop"
    echo usr/share/doc/zeltavir/copyright
    for size in 16x16 32x32 48x48 64x64 128x128 256x256; do echo "usr/share/icons/hicolor/$size/apps/$id.png"; done
    echo "usr/share/icons/hicolor/scalable/apps/$id.svg"
    echo usr/share/man/man6/zeltavir.6
    echo "usr/share/metainfo/$id.metainfo.xml"
  } | LC_ALL=C sort
)"
files="$(dpkg-deb --fsys-tarfile "$DEB" | tar t | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort)"
[ "$files" = "$expected" ] || e2e_fail "the package holds: $files"

# The portable archive: one folder with the executable and its licence.
listing="$(tar tzf "${archives[0]}" | LC_ALL=C sort)"
top="${listing%%/*}"
[ "$listing" = "$(printf '%s/\n%s/LICENSE\n%s/zeltavir' "$top" "$top" "$top")" ] ||
  [ "$listing" = "$(printf '%s/LICENSE\n%s/zeltavir' "$top" "$top")" ] || e2e_fail "portable archive holds: $listing"

# dpkg as root, waiting up to two minutes for another dpkg or apt to finish:
# the machine may be installing something else meanwhile.
root_dpkg() {
  local log="$BUILD.dpkg.log" end=$((SECONDS + 120))
  until "${AS_ROOT[@]}" dpkg "$@" >"$log" 2>&1; do
    grep -q 'lock' "$log" && [ "$SECONDS" -lt "$end" ] || { cat "$log" >&2; return 1; }
    sleep 2
  done
}

# Install; from here on the package is removed whatever happens.
remove_package() {
  if dpkg-query -W -f='${Status}' zeltavir 2>/dev/null | grep -q 'ok installed'; then
    root_dpkg -r zeltavir || e2e_log "could not remove the package"
  fi
}
trap remove_package EXIT
root_dpkg -i "$DEB" || e2e_fail "dpkg -i failed"
EXE="$(dpkg -L zeltavir | grep -E '/bin/zeltavir$')"
EXE_DIR="$(dirname "$EXE")"
e2e_log "installed $EXE"
desktop="$(dpkg -L zeltavir | grep -E '/share/applications/.*\.desktop$')"
wm_class="$(sed -n 's/^StartupWMClass=//p' "$desktop")"

e2e_init "$EXE" "$SHOTS"
E2E_EXIT_HOOK=remove_package
e2e_use_russian_keyboard

# The player: a home folder of its own, reachable through the test's folder.
chmod 0711 "$E2E_TMP"
HOME_DIR="$E2E_TMP/home"
mkdir -m 0700 "$HOME_DIR" "$E2E_TMP/player-runtime"
chown "$PLAYER:$PLAYER_GROUP" "$HOME_DIR" "$E2E_TMP/player-runtime"
DATA="$HOME_DIR/.local/share/zeltavir"
SETTINGS="$DATA/Программа.ini"
HISTORY="$DATA/История.txt"
E2E_DIR="$E2E_TMP/run"  # the program's output, kept out of the player's folders
mkdir -p "$E2E_DIR"

# A clean environment, as a desktop session would give: no XDG_DATA_HOME.
( cd "$HOME_DIR" && exec setpriv --reuid="$PLAYER" --regid="$PLAYER_GROUP" --clear-groups \
    env -i HOME="$HOME_DIR" USER="$PLAYER" LOGNAME="$PLAYER" PATH=/usr/local/bin:/usr/bin:/bin:/usr/games \
    DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$E2E_TMP/player-runtime" QT_QPA_PLATFORM=xcb LANG=C.UTF-8 \
    "$EXE" ) >"$E2E_DIR/app.log" 2>&1 &
E2E_APP_PID=$!
e2e_log "started $EXE as $PLAYER, pid $E2E_APP_PID"

splash="$(e2e_window '^Form1$' 30)"
sleep 0.3
e2e_shot splash "$splash"
dialog="$(e2e_window '^Ввод имени$' 30)"
e2e_type "$dialog" 'сОКОЛ'
e2e_key "$dialog" Return
e2e_wait_line "$HISTORY" '^Сокол :> ' 10 >/dev/null
e2e_window_gone "$dialog" 5
game="$(e2e_window '^Зельтавир$' 5)"

# X11 docks match the window to the desktop entry by its class.
class="$(xprop -id "$game" WM_CLASS)"
grep -q "\"$wm_class\"" <<<"$class" || e2e_fail "window class $class does not match StartupWMClass=$wm_class"
# Read whole first: grep -q leaving early would cut xprop off (SIGPIPE) and
# fail the pipeline although the icon is there.
icon="$(xprop -id "$game" _NET_WM_ICON)"
icon="${icon%%$'\n'*}"
[[ "$icon" == "_NET_WM_ICON(CARDINAL) = "* ]] || e2e_fail "the game window has no icon: $icon"

e2e_key "$game" F2
sleep 1
e2e_click "$game" 300 300 1
e2e_click "$game" 300 300 3
e2e_wait_line "$HISTORY" '^   (Победа!|Поражение!)' 5 >/dev/null
sleep 0.3
e2e_shot verdict "$game"
e2e_key "$game" alt+F4
e2e_wait_exit 30
[ "$E2E_APP_RC" -eq 0 ] || e2e_fail "exit code $E2E_APP_RC"

# Nothing beside the installed program: the player cannot write there, and
# the package's files are as installed.
stray="$(find "$EXE_DIR" -maxdepth 1 \( -user "$PLAYER" -o -iname 'Программа.ini' -o -iname 'История.txt' \) -print)"
[ -z "$stray" ] || e2e_fail "written beside the installed program: $stray"
"${AS_ROOT[@]}" dpkg -V zeltavir || e2e_fail "the installed files changed"

# The two files, in the player's data folder, owned by the player.
[ -d "$DATA" ] || e2e_fail "no $DATA; the home folder holds: $(find "$HOME_DIR" -printf '%P\n')"
expected_settings=$'[Программа: Зельтавир]\r\n\r\n[Настройки пользователя программы]\r\ndlinax=600\r\ndlinay=500\r\np0=0|100\r\np1=200|0\r\npolosa0=500|0|20\r\npolosa1=0|450|20\r\n'
[ -f "$SETTINGS" ] || e2e_fail "no settings file in $DATA: $(ls -A "$DATA")"
[ "$(e2e_file_text "$SETTINGS"; echo .)" = "${expected_settings}." ] || e2e_fail "settings file: $(od -c "$SETTINGS" | head -20)"
[ -f "$HISTORY" ] || e2e_fail "no history log in $DATA: $(ls -A "$DATA")"
history="$(e2e_file_text "$HISTORY"; echo .)"
pattern=$'^Сокол :> [0-9]{2}\\.[0-9]{2}\\.[0-9]{4} [0-9]{2}.[0-9]{2}.[0-9]{2}\r\n   (Победа!|Поражение! dd\\[0\\]=-?[0-9]+; dd\\[1\\]=-?[0-9]+)\r\n\\.$'
[[ "$history" =~ $pattern ]] || e2e_fail "history log: $(od -c "$HISTORY" | head -20)"
[ "$(find "$DATA" -mindepth 1 -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')" = "$(printf '%s\n' История.txt Программа.ini | LC_ALL=C sort | tr '\n' ' ')" ] ||
  e2e_fail "the data folder holds: $(ls -A "$DATA")"
[ -z "$(find "$DATA" -mindepth 1 ! -user "$PLAYER")" ] || e2e_fail "files in $DATA not owned by $PLAYER"

remove_package
dpkg-query -W -f='${Status}' zeltavir 2>/dev/null | grep -q 'ok installed' && e2e_fail "the package is still installed"
[ ! -e "$EXE" ] || e2e_fail "$EXE is still there after removal"
e2e_log "passed in $((SECONDS - t0)) s"

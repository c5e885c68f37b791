#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Зельтавир developers
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU use of the running program under Xvfb, in percent of one core over 10 s:
# on the idle screen and during a game. Run by hand, best on a Release build:
#   bench/cpu_usage.sh build/release/app/zeltavir
set -euo pipefail
source "$(dirname "$0")/../tests/e2e/lib.sh"

SECONDS_EACH="${2:-10}"
e2e_init "$1" "${TMPDIR:-/tmp}/zelt-cpu-shots"
e2e_start_app
game="$(e2e_answer_name '')"
sleep 1
echo "idle:    $(e2e_cpu_percent "$SECONDS_EACH") % of one core"
e2e_key "$game" F2
sleep 0.5
echo "playing: $(e2e_cpu_percent "$SECONDS_EACH") % of one core"

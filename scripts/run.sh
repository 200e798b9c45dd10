#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game against the game server's
# stand-in on loopback. Arguments go to the game:
#   scripts/run.sh                       a window
#   scripts/run.sh --headless --frames 3 --screenshot out.png
#   scripts/run.sh --offline             no server: the game sends nothing
# A fresh 21-character signing key is made for each run; charmaker-server listens on a
# free loopback port and the game reaches it over plain http with the same key. The
# server is stopped when the game ends.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
offline=0
args=()
for a in "$@"; do
  if [[ "$a" == "--offline" ]]; then offline=1; else args+=("$a"); fi
done
BUILD_QUIET=1 BUILD_TARGETS="charmaker charmaker-server" "$root/scripts/build.sh"
build="${BUILD_DIR:-$root/build}"
if [[ $offline == 1 ]]; then
  exec "$build/app/charmaker" ${args[@]+"${args[@]}"}
fi

. "$root/scripts/with-standin.sh"
status=0
run_with_standin "$build" run.sh charmaker ${args[@]+"${args[@]}"} || status=$?
exit "$status"

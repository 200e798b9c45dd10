#!/usr/bin/env bash
# Installs what is missing, builds, and starts the server test scenes against the game
# server's stand-in on loopback, as scripts/run.sh does for the game. Arguments go to
# server-testscene:
#   scripts/run-testscene.sh                          the NetworkTest panel in a window
#   scripts/run-testscene.sh --scene demo             the self-driving demo login
#   scripts/run-testscene.sh --headless --scene demo --frames 120
# A fresh 21-character signing key is made for each run; charmaker-server listens on a
# free loopback port and the scene reaches it over plain http with the same key. The
# server is stopped when the scene ends.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
args=("$@")
BUILD_QUIET=1 BUILD_TARGETS="server-testscene charmaker-server" "$root/scripts/build.sh"
build="${BUILD_DIR:-$root/build}"

. "$root/scripts/with-standin.sh"
status=0
run_with_standin "$build" run-testscene.sh server-testscene ${args[@]+"${args[@]}"} || status=$?
exit "$status"

#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Arguments go to the game:
#   scripts/run.sh                       a window
#   scripts/run.sh --headless --frames 3 --screenshot out.png
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_TARGETS=charmaker "$root/scripts/build.sh"
build="${BUILD_DIR:-$root/build}"
exec "$build/app/charmaker" "$@"

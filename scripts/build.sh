#!/usr/bin/env bash
# Configures and builds the project into build/ (or $BUILD_DIR). Shared by run.sh and test.sh.
# BUILD_QUIET=1 keeps the build's output to itself unless the build fails, when it goes to
# stderr whole (run.sh and run-testscene.sh, whose output is the program's).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="${BUILD_DIR:-$root/build}"
# One && chain, since `set -e` does not apply inside a function called with `||`.
configure_and_build() {
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" ${CMAKE_EXTRA_ARGS:-} >/dev/null &&
    cmake --build "$build" -j"$(nproc)" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
}
if [[ "${BUILD_QUIET:-0}" != "1" ]]; then
  configure_and_build
  exit 0
fi
log="$(mktemp "${TMPDIR:-/tmp}/charmaker-build.XXXXXX")"
trap 'rm -f "$log"' EXIT
status=0
configure_and_build >"$log" 2>&1 || status=$?
if [[ $status != 0 ]]; then
  cat "$log" >&2
  exit "$status"
fi

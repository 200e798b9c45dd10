#!/usr/bin/env bash
# Runs every fuzz target for SECONDS (default 60) from its seed corpus, as many at once as
# there are cores, in the sanitizer build (build-asan, or $ASAN_BUILD_DIR), which is
# configured and built first. New inputs go to <build>/fuzz/found/<target>; a crash leaves
# its input in <build>/fuzz/crashes/ and makes the script fail.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
"$root/scripts/install-deps.sh"
asan="${ASAN_BUILD_DIR:-$root/build-asan}"
cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHARMAKER_ASAN=ON \
  -DCHARMAKER_FUZZ=ON -DCHARMAKER_BENCH=OFF ${CMAKE_EXTRA_ARGS:-} >/dev/null
cmake --build "$asan" -j"$(nproc)" --target fuzz_targets
targets=()
for src in "$root"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
mkdir -p "$asan/fuzz/crashes" "$asan/fuzz/logs"
run_one() {
  local t="$1"
  mkdir -p "$asan/fuzz/found/$t"
  if "$asan/fuzz/$t" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 \
      -artifact_prefix="$asan/fuzz/crashes/$t-" "$asan/fuzz/found/$t" "$root/fuzz/corpus/$t" \
      >"$asan/fuzz/logs/$t.log" 2>&1; then
    echo "$t: ok ($(grep -o 'Done [0-9]* runs' "$asan/fuzz/logs/$t.log" | tail -1))"
  else
    echo "$t: FAILED, see $asan/fuzz/logs/$t.log"
    return 1
  fi
}
export -f run_one
export asan root seconds
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_one {}'

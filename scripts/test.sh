#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (CTest), then the tests
# labelled tsan again in a ThreadSanitizer build, then every test and the short fuzz
# runs in an AddressSanitizer + UndefinedBehaviorSanitizer build (SKIP_ASAN=1 skips it).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
jobs="$(nproc)"

build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" -j"$jobs" --output-on-failure --timeout 300

if [ "${SKIP_TSAN:-0}" != "1" ]; then
  tsan="${TSAN_BUILD_DIR:-$root/build-tsan}"
  cmake -S "$root" -B "$tsan" -DCMAKE_BUILD_TYPE=Debug -DCHARMAKER_TSAN=ON -DCHARMAKER_BENCH=OFF \
    -DCHARMAKER_CONTENT_FROM="$build" >/dev/null
  targets="$(cmake --build "$tsan" --target help)"
  if grep -q tsan_tests <<<"$targets"; then
    cmake --build "$tsan" -j"$jobs" --target tsan_tests
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
      ctest --test-dir "$tsan" -L tsan -j"$jobs" --output-on-failure --timeout 300
  fi
fi

if [ "${SKIP_ASAN:-0}" != "1" ]; then
  asan="${ASAN_BUILD_DIR:-$root/build-asan}"
  cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHARMAKER_ASAN=ON \
    -DCHARMAKER_FUZZ=ON -DCHARMAKER_BENCH=OFF -DCHARMAKER_CONTENT_FROM="$build" >/dev/null
  cmake --build "$asan" -j"$jobs"
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1" \
    LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --test-dir "$asan" -j"$jobs" --output-on-failure --timeout 300
fi

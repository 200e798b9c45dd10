#!/usr/bin/env bash
# Installs what is missing, checks the sources' format, file layout, layers and lengths,
# builds, and runs every test (CTest); then the tests labelled tsan again in a
# ThreadSanitizer build; then every test and the short fuzz runs in an AddressSanitizer +
# UndefinedBehaviorSanitizer build (SKIP_TSAN=1 / SKIP_ASAN=1 skip those). Every build
# treats a warning as an error.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
jobs="$(nproc)"
"$root/scripts/format-check.sh"
python3 "$root/scripts/check-file-pairs.py" "$root"
python3 "$root/scripts/check-layers.py" "$root"
python3 "$root/scripts/check-file-length.py" "$root"

build="${BUILD_DIR:-$root/build}"
BUILD_DIR="$build" BUILD_TYPE=RelWithDebInfo BUILD_TARGETS="" \
  CMAKE_EXTRA_ARGS="-DCHARMAKER_WERROR=ON ${CMAKE_EXTRA_ARGS:-}" "$root/scripts/build.sh"
ctest --test-dir "$build" -j"$jobs" --output-on-failure --timeout 300

if [ "${SKIP_TSAN:-0}" != "1" ]; then
  tsan="${TSAN_BUILD_DIR:-$root/build-tsan}"
  BUILD_DIR="$tsan" BUILD_TYPE=Debug BUILD_TARGETS=tsan_tests \
    CMAKE_EXTRA_ARGS="-DCHARMAKER_WERROR=ON -DCHARMAKER_TSAN=ON -DCHARMAKER_BENCH=OFF -DCHARMAKER_CONTENT_FROM=$build ${CMAKE_EXTRA_ARGS:-}" \
    "$root/scripts/build.sh"
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir "$tsan" -L tsan -j"$jobs" --output-on-failure --timeout 300
fi

if [ "${SKIP_ASAN:-0}" != "1" ]; then
  asan="${ASAN_BUILD_DIR:-$root/build-asan}"
  BUILD_DIR="$asan" BUILD_TYPE=RelWithDebInfo BUILD_TARGETS="" \
    CMAKE_EXTRA_ARGS="-DCHARMAKER_WERROR=ON -DCHARMAKER_ASAN=ON -DCHARMAKER_FUZZ=ON -DCHARMAKER_BENCH=OFF -DCHARMAKER_CONTENT_FROM=$build ${CMAKE_EXTRA_ARGS:-}" \
    "$root/scripts/build.sh"
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1" \
    LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --test-dir "$asan" -j"$jobs" --output-on-failure --timeout 300
fi

#!/usr/bin/env bash
# Fails when a C++ source of the project differs from what clang-format makes of it
# (the repository's .clang-format). With --fix, rewrites those files instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
mapfile -t files < <(git ls-files -- '*.h' '*.cpp')
if [ ${#files[@]} -eq 0 ]; then exit 0; fi
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 clang-format -i
  exit 0
fi
if ! printf '%s\0' "${files[@]}" | xargs -0 clang-format --dry-run --Werror 2>/tmp/format-check.$$; then
  grep -E '^[^ ].*: (error|warning):' /tmp/format-check.$$ | cut -d: -f1 | sort -u | sed 's/^/format: /' >&2
  rm -f /tmp/format-check.$$
  echo "format check failed: run scripts/format-check.sh --fix" >&2
  exit 1
fi
rm -f /tmp/format-check.$$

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
BUILD_TARGETS="charmaker charmaker-server" "$root/scripts/build.sh"
build="${BUILD_DIR:-$root/build}"
if [[ $offline == 1 ]]; then
  exec "$build/app/charmaker" ${args[@]+"${args[@]}"}
fi

key="$(head -c 96 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 21)"
work="$(mktemp -d "${TMPDIR:-/tmp}/charmaker-run.XXXXXX")"
server_pid=""
cleanup() {
  if [[ -n "$server_pid" ]] && kill -0 "$server_pid" 2>/dev/null; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
(umask 077 && printf '%s\n' "$key" >"$work/key")
"$build/app/charmaker-server" --port 0 --key-file "$work/key" >"$work/server.log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 1 100); do
  first="$(head -n 1 "$work/server.log" 2>/dev/null || true)"
  if [[ "$first" =~ ^listening\ 127\.0\.0\.1:([0-9]+)$ ]]; then
    port="${BASH_REMATCH[1]}"
    break
  fi
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
if [[ -z "$port" ]]; then
  echo "run.sh: charmaker-server did not start:" >&2
  cat "$work/server.log" >&2
  exit 1
fi
status=0
CHARMAKER_SIGNKEY="$key" CHARMAKER_SERVERSCHEME=http \
  "$build/app/charmaker" --server "127.0.0.1:$port" ${args[@]+"${args[@]}"} || status=$?
exit "$status"

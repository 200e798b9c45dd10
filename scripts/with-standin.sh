#!/usr/bin/env bash
# Sourced by run.sh and run-testscene.sh (after the build): starts the game server's
# stand-in for one run and stops it when the calling script exits.
#   start_standin BUILD_DIR NAME   makes a fresh 21-character signing key, starts
#                                  charmaker-server --port 0 with it and reads its port
#                                  from the first line; sets STANDIN_KEY and STANDIN_PORT.
# NAME prefixes the error message. The key file lives in a private temporary folder that
# is removed, with the server stopped by its process id, when the script exits.
start_standin() {
  local build="$1" name="$2"
  STANDIN_KEY="$(head -c 96 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 21)"
  standin_work="$(mktemp -d "${TMPDIR:-/tmp}/charmaker-standin.XXXXXX")"
  standin_pid=""
  trap stop_standin EXIT
  (umask 077 && printf '%s\n' "$STANDIN_KEY" >"$standin_work/key")
  "$build/app/charmaker-server" --port 0 --key-file "$standin_work/key" >"$standin_work/server.log" 2>&1 &
  standin_pid=$!
  STANDIN_PORT=""
  local first
  for _ in $(seq 1 100); do
    first="$(head -n 1 "$standin_work/server.log" 2>/dev/null || true)"
    if [[ "$first" =~ ^listening\ 127\.0\.0\.1:([0-9]+)$ ]]; then
      STANDIN_PORT="${BASH_REMATCH[1]}"
      break
    fi
    kill -0 "$standin_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -z "$STANDIN_PORT" ]]; then
    echo "$name: charmaker-server did not start:" >&2
    cat "$standin_work/server.log" >&2
    exit 1
  fi
}

stop_standin() {
  if [[ -n "${standin_pid:-}" ]] && kill -0 "$standin_pid" 2>/dev/null; then
    kill "$standin_pid" 2>/dev/null || true
    wait "$standin_pid" 2>/dev/null || true
  fi
  if [[ -n "${standin_work:-}" ]]; then rm -rf "$standin_work"; fi
}

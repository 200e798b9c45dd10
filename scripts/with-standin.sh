#!/usr/bin/env bash
# Sourced by run.sh and run-testscene.sh (after the build): starts the game server's
# stand-in for one run and stops it when the calling script exits.
#   start_standin BUILD_DIR NAME   makes a fresh 21-character signing key, starts
#                                  charmaker-server --port 0 with it and reads its port
#                                  from the first line; sets STANDIN_KEY and STANDIN_PORT.
#   run_with_standin BUILD_DIR NAME PROGRAM [ARG...]
#                                  start_standin, then BUILD_DIR/app/PROGRAM --server
#                                  127.0.0.1:PORT ARG... with the key over plain http;
#                                  returns the program's status.
# NAME prefixes the error message. The key file lives in a private temporary folder that
# is removed, with the server stopped by its process id, when the script exits. The
# program runs in the background so that a SIGTERM, SIGINT or SIGHUP sent to the calling
# script reaches it: it then ends its run as when its window is closed (the progress
# record is written), and the server is stopped after it.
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

run_with_standin() {
  local build="$1" name="$2" program="$3"
  shift 3
  start_standin "$build" "$name"
  CHARMAKER_SIGNKEY="$STANDIN_KEY" CHARMAKER_SERVERSCHEME=http \
    "$build/app/$program" --server "127.0.0.1:$STANDIN_PORT" "$@" &
  program_pid=$!
  trap 'program_stopped=1; kill -TERM "$program_pid" 2>/dev/null || true' TERM INT HUP
  local status=0 s
  while :; do
    program_stopped=0
    s=0
    wait "$program_pid" || s=$?
    # 127: the program was waited for already (a signal came just after its end).
    [[ $s == 127 ]] || status=$s
    # A signal ends the wait early: wait again for the program's own status.
    [[ $program_stopped == 1 && $s != 127 ]] || break
  done
  trap - TERM INT HUP
  return "$status"
}

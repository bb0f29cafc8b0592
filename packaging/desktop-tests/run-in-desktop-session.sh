#!/usr/bin/env bash
# Runs a command the way a desktop session would: on a private X server and
# a private session bus, on which the accessibility bus and its registry
# start on demand. Both go away with the command.
# Usage: run-in-desktop-session.sh COMMAND [ARG...]
set -euo pipefail

scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and reports it once it accepts
# connections, so parallel sessions on one machine do not collide. Without
# -noreset it resets whenever its last client leaves, and refuses connections
# meanwhile: the accessibility bus launcher's brief visit then raced with the
# program's start-up.
exec {display_fd}<> <(:)
Xvfb -noreset -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
if ! read -r -t 20 display_number <&"$display_fd"; then
  cat "$scratch/xvfb.log" >&2
  exit 1
fi
exec {display_fd}>&-

mkdir -m 700 "$scratch/runtime"
export DISPLAY=":$display_number" XDG_RUNTIME_DIR="$scratch/runtime"
dbus-run-session -- "$@"

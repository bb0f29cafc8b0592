#!/usr/bin/env bash
# Runs a command the way a Wayland desktop session would: under a private
# weston compositor that needs no hardware (its headless backend), with a
# private runtime directory and a private session bus, on which the
# accessibility bus starts on demand. Everything goes away with the command.
# The command finds the compositor through WAYLAND_DISPLAY; X is not there.
# Usage: run-in-wayland-session.sh COMMAND [ARG...]
set -euo pipefail

scratch=$(mktemp -d)
weston_pid=
cleanup() {
  if [ -n "$weston_pid" ]; then
    kill "$weston_pid" 2>/dev/null || true
    wait "$weston_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime"
unset DISPLAY WAYLAND_DISPLAY
# A plain background and no panel: nothing on the screen changes but the
# window under test, and no pixel of it can be mistaken for the window's.
cat >"$scratch/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-image=
background-color=0xff203040
panel-position=none
locking=false
INI
# The pixman renderer draws into memory, which the screenshooter (enabled by
# --debug) can read back.
weston --config="$scratch/weston.ini" --backend=headless-backend.so --use-pixman --debug \
  --socket=wayland-orbisan --width=1024 --height=768 >"$scratch/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
  [ -S "$XDG_RUNTIME_DIR/wayland-orbisan" ] && break
  kill -0 "$weston_pid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -S "$XDG_RUNTIME_DIR/wayland-orbisan" ]; then
  echo "weston did not start" >&2
  cat "$scratch/weston.log" >&2
  exit 1
fi
export WAYLAND_DISPLAY=wayland-orbisan
dbus-run-session -- "$@"

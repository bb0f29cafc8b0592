#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command the way a Wayland desktop session would: under a private
# weston compositor that needs no hardware (its headless backend), with a
# private runtime directory and a private session bus, on which the
# accessibility bus starts on demand. Everything goes away with the command.
# The command finds the compositor through WAYLAND_DISPLAY; X is not there.
#
# With --seat, weston runs instead as a window on a private X server, which
# gives it the keyboard and pointer that the headless backend lacks; the
# command finds that X server through SEAT_DISPLAY, to send input events
# into weston's window, which fills the X screen from its top left corner.
#
# WESTON_OUTPUT=WIDTHxHEIGHT sets the size of the compositor's screen
# (1024x768 unless set).
# Usage: run-in-wayland-session.sh [--seat] COMMAND [ARG...]
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
output=${WESTON_OUTPUT:-1024x768}
root=$(cd "$(dirname "$0")/../.." && pwd)

# With a seat, this script runs again inside an X session of the compositor's
# size, whose session bus then serves the command too.
if [ "${1:-}" = --seat ]; then
  shift
  exec bash "$root/tools/x-session.sh" --screen "$output" bash "$0" --inside-x-session "$@"
fi
backend=(--backend=headless-backend.so)
private_bus=(dbus-run-session --)
with_seat=
if [ "${1:-}" = --inside-x-session ]; then
  shift
  with_seat=1
  export SEAT_DISPLAY=$DISPLAY
  backend=(--backend=x11-backend.so)
  private_bus=()
fi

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
weston_display=()
[ -n "$with_seat" ] && weston_display=(env DISPLAY="$SEAT_DISPLAY")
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
"${weston_display[@]}" weston --config="$scratch/weston.ini" "${backend[@]}" --use-pixman --debug \
  --socket=wayland-orbisan --width="${output%x*}" --height="${output#*x}" >"$scratch/weston.log" 2>&1 &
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
# The command says itself what failed; its status is passed on as it is.
"${private_bus[@]}" "$@" || exit

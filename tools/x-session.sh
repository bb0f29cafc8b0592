#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one command the way a desktop session would: on a private X server, a
# private runtime directory and a private session bus, on which the
# accessibility bus and its registry start on demand. All of it goes away
# with the command, whose exit status is this script's.
#
# A desktop always has a session bus. Without one, libdbus tries to start a
# bus of its own at every connection attempt, and leaks a buffer each time
# that LeakSanitizer reports.
#
# Usage: x-session.sh [--screen WIDTHxHEIGHT] [--private-home] COMMAND [ARG...]
#   X_SESSION_SCREEN=WIDTHxHEIGHT does the same; 1024x768 unless given.
#   --private-home gives the session a home and XDG directories of its own,
#   for commands that keep settings there (a screen reader, the speech
#   server and the bus services that they start on demand).
# The command finds the server through DISPLAY.
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
usage="usage: x-session.sh [--screen WIDTHxHEIGHT] [--private-home] COMMAND [ARG...]"
screen=${X_SESSION_SCREEN:-1024x768}
private_home=
while [ $# -gt 0 ]; do
  case $1 in
    --screen) screen=${2:?--screen takes WIDTHxHEIGHT}; shift 2 ;;
    --private-home) private_home=1; shift ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }
for tool in Xvfb dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run tools/install-deps.sh" >&2; exit 1; }
done

scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  # A browser starts the desktop portals on demand, and the document portal
  # unmounts its folder in the runtime directory only as it ends, a moment
  # after the bus.
  for _ in $(seq 50); do
    grep -q " $scratch/" /proc/mounts || break
    sleep 0.1
  done
  rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and reports it once it accepts
# connections, so parallel sessions on one machine do not collide. Without
# -noreset it resets whenever its last client leaves, and refuses connections
# meanwhile: the accessibility bus launcher's brief visit then races with the
# program's start-up, as does a second start of the program.
exec {display_fd}<> <(:)
Xvfb -noreset -displayfd "$display_fd" -screen 0 "${screen}x24" -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
if ! read -r -t 20 display_number <&"$display_fd"; then
  echo "Xvfb did not start" >&2
  cat "$scratch/xvfb.log" >&2
  exit 1
fi
exec {display_fd}>&-

# Qt wants a runtime directory of its own and complains on every start without one.
mkdir -m 700 "$scratch/runtime"
export DISPLAY=":$display_number" XDG_RUNTIME_DIR="$scratch/runtime"
# Before the bus starts, which hands its environment to every service that
# it starts on demand.
if [ -n "$private_home" ]; then
  export HOME="$scratch/home"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" \
    XDG_CACHE_HOME="$HOME/.cache" XDG_STATE_HOME="$HOME/.local/state"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
fi
# The command says itself what failed; its status is passed on as it is.
dbus-run-session -- "$@" || exit

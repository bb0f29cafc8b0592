#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the program as a user would, in the X session that tools/x-session.sh
# gives it: start-up, edits with a rejection, "Run", an overflow fault box
# that is dismissed with OK, then close.
# Usage: leak_run.sh PROGRAM LOG [LIBRARY-TO-PRELOAD]
# The program must be built with AddressSanitizer; LeakSanitizer reports at
# exit, so the run passes only if the program closes by itself with exit
# code 0 and no sanitizer reported.
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
program=$1 log=$2 preload=${3:-}
tools=$(cd "$(dirname "$0")/../.." && pwd)

if [ -n "$preload" ]; then
  # ASan wants to be the first library loaded; the preloaded one needs no checks.
  QT_QPA_PLATFORM=xcb LD_PRELOAD="$preload" ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" \
    "$program" >"$log" 2>&1 &
else
  QT_QPA_PLATFORM=xcb "$program" >"$log" 2>&1 &
fi
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

# Waits up to 20 s for a window whose title matches; prints its id.
find_window() {
  local id
  for _ in $(seq 200); do
    if id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  echo "no window titled $1 appeared" >&2
  return 1
}

step() { echo "leak run: $*"; }

main=$(find_window '^Orbisan 1\.0$')
xdotool windowfocus --sync "$main"
sleep 0.5

step "edits: F coefficient, then a rejected and a corrected mass"
xdotool type --delay 30 '25000'
xdotool key Tab
xdotool type --delay 30 '111'
xdotool key BackSpace
step "Run, from the keyboard"
xdotool key Tab Tab Tab Tab Tab Return
sleep 0.3

step "an overflow in the angle field"
xdotool key Tab
xdotool type --delay 30 '1e400'
box=$(find_window '^orbisan$')
xdotool windowfocus --sync "$box"
xdotool key Return
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^orbisan$' >/dev/null 2>&1 || break
  sleep 0.1
done

step "close"
# The close button's request, not a signal: a killed program would skip the
# shut-down whose leaks are checked.
python3 "$tools/close-window.py" "$main"
status=0
for _ in $(seq 300); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
wait "$pid" || status=$?
trap - EXIT
cat "$log"
if [ "$status" -ne 0 ]; then
  echo "leak run: the program ended with status $status" >&2
  exit 1
fi
if grep -q 'Sanitizer' "$log"; then
  echo "leak run: a sanitizer reported" >&2
  exit 1
fi
step "closed with status 0, nothing leaked"

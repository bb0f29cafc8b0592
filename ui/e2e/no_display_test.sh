#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Started where no display answers, the program says so in one line and
# ends with exit code 1, instead of Qt's abort.
# Usage: no_display_test.sh PROGRAM
set -uo pipefail
program=$1
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
failed=0

# Each case: a description, then the environment the program starts in.
expect_plain_failure() {
  local what=$1
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$@" "$program" >"$out" 2>"$err"
  local status=$?
  local lines
  lines=$(wc -l <"$err")
  if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || [ -s "$out" ] || ! grep -q 'DISPLAY or WAYLAND_DISPLAY' "$err"; then
    echo "FAIL $what: exit code $status, $lines lines on stderr:" >&2
    cat "$err" "$out" >&2
    failed=1
  else
    echo "ok   $what: exit code 1, \"$(cat "$err")\""
  fi
}

expect_plain_failure "no DISPLAY, no WAYLAND_DISPLAY"
# A display number that no server on this machine serves.
unused=
for number in $(seq 977 999); do
  [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] || { unused=$number; break; }
done
expect_plain_failure "DISPLAY=:$unused with no server" DISPLAY=":$unused"
expect_plain_failure "WAYLAND_DISPLAY naming no compositor" WAYLAND_DISPLAY=orbisan-no-such-compositor \
  XDG_RUNTIME_DIR=/tmp
exit $failed

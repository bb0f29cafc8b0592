#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Started where no display answers, the program says so in one line and
# ends with exit code 1, instead of Qt's abort. Where anything else stops the
# window system, it says what Qt said, and never blames the display.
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

# Each case: a description, the words of Qt's that must be shown, then the
# environment the program starts in.
expect_qt_words() {
  local what=$1 words=$2
  shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$@" "$program" >"$out" 2>"$err"
  local status=$?
  if [ "$status" -ne 1 ] || [ -s "$out" ] || ! head -1 "$err" | grep -qx 'orbisan: the window system did not start; Qt said:' ||
    ! grep -qF "$words" "$err" || grep -q 'DISPLAY or WAYLAND_DISPLAY' "$err"; then
    echo "FAIL $what: exit code $status, stderr:" >&2
    cat "$err" "$out" >&2
    failed=1
  else
    echo "ok   $what: exit code 1, $(wc -l <"$err") lines, among them \"$words\""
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
expect_qt_words "a platform that does not exist" \
  'Could not find the Qt platform plugin "orbisan-no-such-platform"' QT_QPA_PLATFORM=orbisan-no-such-platform
# No display either: the platform that does not exist is still the news.
expect_qt_words "a platform that does not exist, then X11 without a display" \
  'Could not find the Qt platform plugin "orbisan-no-such-platform"' "QT_QPA_PLATFORM=orbisan-no-such-platform;xcb"
exit $failed

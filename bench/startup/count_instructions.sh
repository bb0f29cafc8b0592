#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Counts the instructions each program executes from launch until its window
# is up and idle, under callgrind on the X server named by DISPLAY. Unlike
# times, the counts do not move with the load of a shared machine, so they
# show where start-up goes when the timing figures are too noisy to.
#
#   DISPLAY=:N count_instructions.sh OUTDIR PROGRAM [PROGRAM...]
# Leaves OUTDIR/<name>.callgrind for callgrind_annotate.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: count_instructions.sh OUTDIR PROGRAM [PROGRAM...]" >&2; exit 2; }
out=$1
shift
mkdir -p "$out"

processor_ticks() {
  awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo gone
}

# Idle: no processor time used over two seconds, which under callgrind is
# well past the first paint.
wait_until_idle() {
  local pid=$1 last now quiet=0
  last=$(processor_ticks "$pid")
  while [ $quiet -lt 4 ]; do
    sleep 0.5
    now=$(processor_ticks "$pid")
    [ "$now" = gone ] && return 1
    if [ "$now" = "$last" ]; then quiet=$((quiet + 1)); else quiet=0; fi
    last=$now
  done
}

count() {
  local program=$1 file
  file="$out/$(basename "$program").callgrind"
  QT_QPA_PLATFORM=xcb valgrind --tool=callgrind --callgrind-out-file="$file" "$program" >/dev/null 2>&1 &
  local pid=$!
  wait_until_idle "$pid" || { echo "$program ended before it was idle" >&2; return 1; }
  # Callgrind writes its counts when the program dies of the signal, so
  # shut-down, which start-up does not include, is not counted.
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  LC_ALL=C awk '/^totals:/ { print $2 }' "$file"
}

first=
for program in "$@"; do
  total=$(count "$program")
  line="$(basename "$program"): $total instructions"
  if [ -z "$first" ]; then
    first=$total
  else
    line="$line; first / this = $(LC_ALL=C awk -v a="$first" -v b="$total" 'BEGIN { printf "%.3f", a / b }')"
  fi
  echo "$line"
done
